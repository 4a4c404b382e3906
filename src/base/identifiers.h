/// The identifiers by which packages and their components are found, grouped and linked.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace partora {

/// Names a package: a publisher of four characters and five digits in base 36.
struct ObjectId {
    std::string publisher = "0000";
    std::string number = "00000";

    /// Takes the first nine characters. A shorter text changes nothing.
    bool Parse(std::string_view text);
    std::string GetText() const { return publisher + number; }
    bool operator==(const ObjectId&) const = default;
};

/// The two middle digits of a component's identifier. Each has a counter of its own.
enum class IdKind {
    MainScore = 0,
    Part = 1,
    ImagePart = 2,
    ImageMainScore = 3,
    PostScriptFont = 4,
    PrintRecord = 4,
    FontTable = 5,
    ScreenFont = 6,
    Rules = 7,
    Performance = 8,
    Document = 9,
    Lyrics = 10,
    Audio = 11,
    Video = 12,
    Image = 13,
    FontSource = 14,
    OtherScore = 26,
};
constexpr int kIdKindCount = 27;

/// Names a component: a publisher of four characters, two decimal digits for its kind and six digits in base 36.
struct ComponentId {
    std::string publisher = "0000";
    std::string kind = "00";
    std::string number = "000000";

    ComponentId() = default;
    /// A text that is too short gives three empty parts.
    explicit ComponentId(std::string_view text);

    /// Takes the first twelve characters. A shorter text changes nothing.
    bool Parse(std::string_view text);
    bool IsValid() const;
    std::string ToString() const { return publisher + kind + number; }
    bool operator==(const ComponentId&) const = default;
};

/// The identifiers of the components that a print record prints or a group holds.
using TDFCIDLIST = std::vector<ComponentId>;

/// The code that printing can work into a score: the score's identifier and the local distributor's.
class WatermarkCode {
public:
    enum class Type { StaffModulation = 0, LineHiding = 1 };
    static constexpr std::size_t kPublisherWidth = 4, kKindWidth = 2, kNumberWidth = 6, kDistributorWidth = 6;

    const std::string& GetPublisher() const { return m_publisher; }
    const std::string& GetKind() const { return m_kind; }
    const std::string& GetNumber() const { return m_number; }
    const std::string& GetDistributor() const { return m_distributor; }
    Type GetType() const { return m_type; }
    bool GetFlag() const { return m_enabled; }

    /// Each text is cut to its field's width.
    void SetPublisher(std::string_view text) { m_publisher = text.substr(0, kPublisherWidth); }
    void SetKind(std::string_view text) { m_kind = text.substr(0, kKindWidth); }
    void SetNumber(std::string_view text) { m_number = text.substr(0, kNumberWidth); }
    void SetDistributor(std::string_view text) { m_distributor = text.substr(0, kDistributorWidth); }
    void SetType(Type type) { m_type = type; }
    void SetFlag(bool enabled) { m_enabled = enabled; }

private:
    std::string m_publisher = "****";
    std::string m_kind = "**";
    std::string m_number = "******";
    std::string m_distributor = "******";
    Type m_type = Type::StaffModulation;
    bool m_enabled = false;
};

}  // namespace partora
