/// The dialogs that symbols open about themselves, and the links that figures carry.
#pragma once

#include <string>

namespace partora {

class Battuta;
class Figura;
class FigureText;
class IntEsteso;
class Movimento;
class Nota;
class Pausa;

class Inspector {
public:
    virtual ~Inspector() = default;

    virtual bool RunEditNotesDlg(Nota&) { return false; }
    virtual bool RunEditRestsDlg(Pausa&) { return false; }
    virtual bool RunEditMeasureDlg(Battuta&) { return false; }
    virtual bool RunSpannerDlg(IntEsteso&) { return false; }
    virtual bool RunGenericTextDlg(FigureText&) { return false; }
    virtual bool RunMetronomeDlg(Movimento&) { return false; }
    virtual void RunLinkDlg(Figura&) {}
};

/// Opens what a figure's link names.
class LinkOpener {
public:
    virtual ~LinkOpener() = default;

    virtual void OpenImageScore(int /*part*/, const Battuta&) {}
    /// False when the package has no component with that identifier.
    virtual bool OpenComponent(const std::string& /*id*/) { return false; }
    virtual void OpenWithAssociatedProgram(const std::string& /*address*/) {}
};

/// "TdfCid:" and a component's identifier, or an address.
void OpenLink(const std::string& link);

}  // namespace partora
