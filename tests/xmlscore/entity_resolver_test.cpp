/*
 * Asks the resolver for a range of system identifiers and compares the path that its input source
 * would open with the folder it reports itself; an identifier that is empty or leads out of that
 * folder has to give no source.
 */
#include "xmlscore/entity_resolver.h"

#include "base/xml/latin1.h"

#include <gmock/gmock.h>
#include <memory>
#include <xercesc/sax/InputSource.hpp>

namespace partora {
namespace {

/// The file that the source reads; none when the resolver gave no source.
std::optional<Path> Resolve(const std::u16string& systemId)
{
    InitialiseXmlPlatform();
    XMLSymbolicEntityResolver resolver;
    const std::unique_ptr<xercesc::InputSource> source(resolver.resolveEntity(u"-//any//EN", systemId.c_str()));
    if (!source)
        return std::nullopt;
    return Path(std::u16string(source->getSystemId()));
}

TEST(XMLSymbolicEntityResolver, ReadsOnlyWithinTheFolderOfDocumentTypes)
{
    const Path folder = XMLSymbolicEntityResolver::GetDtdFolder();
    EXPECT_EQ(Resolve(u"score.dtd"), folder / "score.dtd");
    EXPECT_EQ(Resolve(u"parts\\part.dtd"), folder / "parts/part.dtd");
    // The third starts inside the folder and climbs out later.
    for (const std::u16string outside : {u"/etc/passwd", u"../../secret", u"parts/../../x.dtd", u""})
        EXPECT_EQ(Resolve(outside), std::nullopt) << std::string(outside.begin(), outside.end());
}

}  // namespace
}  // namespace partora
