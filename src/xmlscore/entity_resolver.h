/// What an external entity of a score file reads: a file of the folder of document types, and nothing else.
#pragma once

#include "base/files.h"

#include <xercesc/sax/EntityResolver.hpp>

namespace partora {

class XMLSymbolicEntityResolver : public xercesc::EntityResolver {
public:
    /// The folder of document types that the installed data may hold. The program's own files name none.
    static Path GetDtdFolder();

    /// A relative system identifier names a file within the folder. One that is absolute, or that would leave the
    /// folder, names none, as a document from elsewhere could otherwise read any file of the user's. The public
    /// identifier is not used. The parser owns the source that it is given.
    xercesc::InputSource* resolveEntity(const XMLCh* publicId, const XMLCh* systemId) override;
};

}  // namespace partora
