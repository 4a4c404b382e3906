/// The items that have files: every component has a descriptor, and most have a content file beside it.
#pragma once

#include "base/files.h"
#include "package/classification.h"

namespace partora {

struct WatermarkInfo {
    std::string code = "watermark";
    std::string algorithm = "watermark type";
    std::string parameter = "watermark parameters";
};

/// A descriptor name that stands for "none yet".
constexpr const char* kNoDescriptor = "-";

class TDFRefModel : public TDFTreeItemData {
public:
    TDFCRLIST classifications{TDFClassificationR("Italian")};
    std::string checksum;
    int size = 0;
    /// Its descriptor has still to be read; loading the component on demand does so and clears this. A new component
    /// starts with it set; what reads a component from a file sets it from what it has read.
    bool descriptorPending = true;
    /// Only the header's line on it has been read, so its stored descriptor holds more than this one and is never
    /// overwritten. A new component has no stored descriptor: what lies under its descriptor name is not its own.
    bool headerLineOnly = false;
    /// The same as `unread`, of its descriptor file's root.
    UnreadXml descriptorUnread;

    const ComponentId& GetComponentId() const { return m_componentId; }
    /// A change that slides and groups have to follow goes through `Package::ChangeComponentId`.
    void SetComponentId(const ComponentId& id) { m_componentId = id; }
    /// The identifier of the package that it belongs to.
    const ObjectId& GetScoreId() const { return m_scoreId; }
    void SetScoreId(const ObjectId& id) { m_scoreId = id; }
    /// Its own identification; replacing it as a whole copies every field.
    TDFIdentificationR& GetIdentificationPart() { return m_identification; }
    const TDFIdentificationR& GetIdentificationPart() const { return m_identification; }
    WatermarkInfo GetWatermark() const { return m_watermark; }
    void SetWatermark(std::string code, std::string algorithm, std::string parameter)
    {
        m_watermark = {std::move(code), std::move(algorithm), std::move(parameter)};
    }

    /// Also takes over the package's identifier.
    void AttachToPackage(Package& package) override;
    bool CheckAvailability() override;
    /// Extracts every file of a packed package's component from its pack; unpacked, they are in place already.
    bool UnpackItem() override;
    /// What its kind adds to its name: a lyric's language, for one.
    virtual std::string GetExtraText() const { return {}; }

    /// The counter that a new component of this sort draws its identifier from.
    virtual IdKind GetIdKind() const = 0;
    /// The file that has to be there for it to be opened.
    virtual const std::string& GetMainFile() const { return secondText; }
    /// The names of all its files, relative to the package.
    virtual std::vector<std::string> GetFiles() const;

    /// Its main file on the disk, extracted into the temporary folder when the package is packed. Unpacked, the
    /// path in the folder also when the file has gone; packed, empty when it cannot be had.
    virtual Path GetComponentFile() const;

protected:
    TDFRefModel(ItemKind kind, std::string itemName, std::string descriptorName = kNoDescriptor);

    /// Reads a pending descriptor. False, and the user is told, when the component is not available.
    bool Prepare(const std::string& caption);
    bool OpenInOtherProgram(const std::string& caption);

private:
    ComponentId m_componentId;
    ObjectId m_scoreId;
    TDFIdentificationR m_identification;
    WatermarkInfo m_watermark;
};

/// A component whose content is one file of its own.
class ExtKF : public TDFRefModel {
public:
    std::string fileName;

    const std::string& GetMainFile() const override { return fileName.empty() ? secondText : fileName; }
    std::vector<std::string> GetFiles() const override;
    /// Its content file: in the folder, or in a packed package the copy in the temporary folder, extracted unless it
    /// is a recording (".wav", ".mp3", ".mid") that the players read from the pack. Empty when its group's pack
    /// does not hold it; a path to no file when no group holds it and the symbolic pack does not either.
    Path GetComponentFile() const override;

protected:
    using TDFRefModel::TDFRefModel;

    /// Looks for its file again first: it may have gone since the package was read, and the user is then told that
    /// the component is not available.
    bool PrepareFile(const std::string& caption);
    bool OpenFileInOtherProgram(const std::string& caption);
};

/// "song.mp3" and ".akf" give "song-mp3.akf".
std::string DescriptorNameFor(std::string_view fileName, std::string_view extension);
/// The name up to its last dot; empty when it has none.
std::string BaseNameOf(std::string_view fileName);
/// Each run of separators that holds a "/" or two backslashes becomes one "/"; a single backslash stays.
std::string NormaliseSlashes(std::string path);

}  // namespace partora
