/// What a file format derives from to tell the classes of symbols apart. A class that it does not name is passed over.
#pragma once

namespace partora {

class SymbolVisitor {
public:
    virtual ~SymbolVisitor() = default;

    virtual void Visit(const class Nota&) {}
    virtual void Visit(const class Accordo&) {}
    virtual void Visit(const class GruppoNote&) {}
    virtual void Visit(const class Pausa&) {}
    virtual void Visit(const class Spazio&) {}
    virtual void Visit(const class Chiave&) {}
    virtual void Visit(const class ArmaturaChiave&) {}
    virtual void Visit(const class Ripetizione&) {}
};

}  // namespace partora
