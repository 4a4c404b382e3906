/// The records as XML elements, in the one form that headers and descriptors share.
#pragma once

#include "base/xml/xml_element.h"
#include "package/classification.h"
#include "package/print_record.h"

namespace partora {

constexpr const char* kIdentificationElement = "Identification";
constexpr const char* kClassificationElement = "Classification";
constexpr const char* kPrintElement = "Printing";

/// The record's own fields, followed by what its element held beside them when it was read.
XmlElement WriteRecord(const TDFIdentificationR& record);
XmlElement WriteRecord(const TDFClassificationR& record);
XmlElement WriteRecord(const TDFPrintR& record);
/// The record's own fields alone, for a writer that adds fields of its own to the element before what was kept.
XmlElement WriteRecordFields(const TDFIdentificationR& record);
XmlElement WriteRecordFields(const TDFClassificationR& record);
XmlElement WriteRecordFields(const TDFPrintR& record);

/// Each keeps in the record what the element holds beside the record's fields.
void ReadRecord(const XmlElement& element, TDFIdentificationR& record);
void ReadRecord(const XmlElement& element, TDFClassificationR& record);
void ReadRecord(const XmlElement& element, TDFPrintR& record);
/// The same, but the names that it reads go to `names`, for a reader that reads more of the element.
void ReadRecord(const XmlElement& element, TDFIdentificationR& record, ReadNames& names);
void ReadRecord(const XmlElement& element, TDFClassificationR& record, ReadNames& names);
void ReadRecord(const XmlElement& element, TDFPrintR& record, ReadNames& names);

}  // namespace partora
