/*
 * Maps an external entity's system identifier to a path below the data folder's "dtd" directory
 * and hands Xerces a source for it.
 */
#include "xmlscore/entity_resolver.h"

#include "base/directories.h"
#include "base/xml/latin1.h"

#include <xercesc/framework/LocalFileInputSource.hpp>

namespace partora {

Path XMLSymbolicEntityResolver::GetDtdFolder()
{
    return DataDir() / "dtd";
}

xercesc::InputSource* XMLSymbolicEntityResolver::resolveEntity(const XMLCh* /*publicId*/, const XMLCh* systemId)
{
    const std::optional<std::string> name = systemId ? TranscodeLatin1(systemId) : std::nullopt;
    const std::optional<Path> file = name ? SafeJoin(GetDtdFolder(), *name) : std::nullopt;
    if (!file)
        return nullptr;
    // Xerces takes paths as UTF-16 and copies this one, so the string may end with the call.
    const std::u16string path = file->u16string();
    return new xercesc::LocalFileInputSource(path.c_str());
}

}  // namespace partora
