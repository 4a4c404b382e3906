/// Who published a package or a component, under which numbers, and in which version.
#pragma once

#include "package/date_value.h"
#include "package/item.h"

#include <array>
#include <string>
#include <utility>

namespace partora {

/// What a record answers for a key that it does not have.
constexpr const char* kWrongField = "Wrong_Field";

enum class IsxxType { None = -1, Isbn = 0, Ismn = 1, Isrc = 2 };
constexpr std::array<std::string_view, 3> kIsxxTypeNames = {"ISBN", "ISMN", "ISRC"};

/// A standard number.
struct IsxxCode {
    IsxxType type = IsxxType::None;
    std::string code;
    UnreadXml unread;  ///< beside the type and the code in its element
};

enum class PublishingStatus { None = -1, Published = 0, Unpublished = 1, Master = 2, Internet = 3 };

/// The entry of `names` that an enumerator numbers; empty when it has none.
template <class Enum, std::size_t N>
std::string NameOf(Enum value, const std::array<std::string_view, N>& names)
{
    const auto index = static_cast<std::size_t>(value);
    return std::string(index < N ? names[index] : std::string_view{});
}

class TDFIdentificationR : public TDFTreeItemData {
public:
    static constexpr ItemKind kKind = ItemKind::Identification;

    ObjectId objectId;
    std::array<IsxxCode, 3> isxx;
    PublishingStatus publishingStatus = PublishingStatus::None;
    std::string publisher = "-";
    std::string musicGeographicArea = "-";
    std::string catalogId;
    std::string secondPublisher;
    std::string uri;
    std::string publishingLocation;
    std::string localDistributorId;
    std::string localDistributorName;
    DateValue preparationDate;
    int majorVersion = 0;
    int minorVersion = 1;
    std::string responsibleName;
    int qualityLevel = 0;

    TDFIdentificationR() : TDFTreeItemData(kKind) {}

    ObjectId GetObjectId() const { return objectId; }
    void SetObjectId(ObjectId id) { objectId = std::move(id); }
    std::string GetPublisher() const { return publisher; }
    std::string GetMusicGeographicArea() const { return musicGeographicArea; }
    std::string GetCatalogId() const { return catalogId; }
    std::string GetSecondPublisher() const { return secondPublisher; }
    std::string GetUri() const { return uri; }
    std::string GetLocalDistributorId() const { return localDistributorId; }
    std::string GetLocalDistributorName() const { return localDistributorName; }
    std::string GetResponsibleName() const { return responsibleName; }

    /// Marks that the package gained or lost items, so that its next save is a new version.
    void SetModified() { m_modified = true; }
    bool IsModified() const { return m_modified; }
    void IncrementVersion();

    /// One field for the record page, by a key of any case.
    std::string GetFieldText(std::string_view key) const;

private:
    bool m_modified = false;
};

}  // namespace partora
