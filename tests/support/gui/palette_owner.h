/// An editor whose palettes are a frame of their own, which the dialogs belong over while it lives.
#pragma once

#include "base/service.h"
#include "base/ui/active_frame.h"

#include <wx/frame.h>

namespace partora {

struct PaletteOwner : DialogOwner {
    ~PaletteOwner() override { palettes->Destroy(); }
    wxWindow* Get() const override { return nullptr; }
    wxWindow* PaletteFrame() const override { return palettes; }

    wxFrame* palettes = new wxFrame(nullptr, wxID_ANY, "Palettes");
    const Provide<DialogOwner> provided{*this};
};

}  // namespace partora
