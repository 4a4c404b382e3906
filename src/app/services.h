/// Joins the folders of the program: while it lives, every interface through which one reaches a later one is served.
#pragma once

#include <memory>

namespace partora {

class TDFFrame;

class Services {
public:
    explicit Services(TDFFrame& frame);
    ~Services();

private:
    struct Providers;
    std::unique_ptr<Providers> m_providers;
};

}  // namespace partora
