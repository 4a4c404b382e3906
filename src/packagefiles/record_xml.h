/// The records as XML elements, in the one form that headers and descriptors share.
#pragma once

#include "base/xml/xml_element.h"
#include "package/classification.h"
#include "package/print_record.h"

namespace partora {

constexpr const char* kIdentificationElement = "Identification";
constexpr const char* kClassificationElement = "Classification";
constexpr const char* kPrintElement = "Printing";

XmlElement WriteRecord(const TDFIdentificationR& record);
XmlElement WriteRecord(const TDFClassificationR& record);
XmlElement WriteRecord(const TDFPrintR& record);

void ReadRecord(const XmlElement& element, TDFIdentificationR& record);
void ReadRecord(const XmlElement& element, TDFClassificationR& record);
void ReadRecord(const XmlElement& element, TDFPrintR& record);

}  // namespace partora
