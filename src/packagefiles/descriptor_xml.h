/// A component's descriptor: its records, its watermark and the fields of its kind. See docs/package-format.md.
#pragma once

#include "base/xml/xml_element.h"
#include "package/component.h"

namespace partora {

/// What is wrong with a file, in words for the user; none when nothing is.
using Fault = std::optional<std::string>;
Fault FaultOf(const XmlError& error);
/// The fault of a name that could reach outside the package, or replace its header or a pack.
Fault CheckFileName(const std::string& name);

/// False for lyrics, performances, fonts and rules. Their files have formats of their own, so the header holds their
/// description.
bool HasDescriptorFile(const TDFRefModel& component);

/// The component's descriptor file; for a symbolic score only its head, with the root left open for the body. A
/// slide show's is its SYNC file. None for the components that the header alone describes.
std::optional<std::string> SaveDescriptor(const TDFRefModel& component);
/// Takes everything but the component's identifier, which is the package's to give. Of a score it reads only the head.
Fault ReadDescriptor(std::string_view file, TDFRefModel& component);

/// The same elements, as children of an element of the header.
void WriteDescription(const TDFRefModel& component, XmlElement& parent);

/// Reads what describes a component, wherever it stands: under the root of a descriptor file or of the head of a
/// score's file, or within the component's element of the header.
class TDFComponentParser {
public:
    /// Takes the descriptor elements that are children of `document`: the records, the watermark and the fields of
    /// the component's kind.
    void ReadDescriptorTree(TDFRefModel& component, const XmlElement& document) const;
};

/// A ".cls" file: one classification record on its own.
std::string WriteClassificationFile(const TDFClassificationR& record);
Fault ReadClassificationFile(std::string_view file, TDFClassificationR& record);

}  // namespace partora
