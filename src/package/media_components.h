/// The components that are a picture, a film, a document, or the score of another program.
#pragma once

#include "package/audio_component.h"

namespace partora {

enum class BitmapType { Bmp = 0, Gif = 1, Jpg = 2, Tga = 3, Tif = 4 };

class BitmapKF : public ExtKF {
public:
    static constexpr ItemKind kKind = ItemKind::Image;

    BitmapType imageType = BitmapType::Bmp;
    std::string recordingPlace;
    std::string recordingCondition;

    explicit BitmapKF(std::string itemName = {}) : ExtKF(kKind, std::move(itemName)) {}

    IdKind GetIdKind() const override { return IdKind::Image; }
    bool Open() override;
    bool Edit() override { return OpenFileInOtherProgram("Edit"); }
};

enum class VideoType { Avi = 0, Mpeg = 1 };

class VideoKF : public ExtKF {
public:
    static constexpr ItemKind kKind = ItemKind::Video;

    VideoType videoType = VideoType::Avi;
    RecordingInfo recording;

    explicit VideoKF(std::string itemName = {}) : ExtKF(kKind, std::move(itemName)) {}

    IdKind GetIdKind() const override { return IdKind::Video; }
    bool Open() override;
    bool Edit() override { return OpenFileInOtherProgram("Edit"); }
};

enum class DocumentType { Doc = 0, Html = 1, Pdf = 2, Txt = 3, Xml = 4, Ps = 5, Eps = 6, Xsl = 7 };

class DocKF : public ExtKF {
public:
    static constexpr ItemKind kKind = ItemKind::Document;

    DocumentType documentType = DocumentType::Doc;
    int pageDimension = 0;
    std::string language;
    std::string author;

    explicit DocKF(std::string itemName = {}) : ExtKF(kKind, std::move(itemName)) {}

    IdKind GetIdKind() const override { return IdKind::Document; }
    bool Open() override;
    bool Edit() override { return OpenFileInOtherProgram("Edit"); }
    /// A web page "page.htm" also has what lies in the folders whose names start with "page_file".
    std::vector<std::string> GetFiles() const override;

private:
    /// Puts beside a packed web page whatever its pack holds under a name that starts like its companion folder.
    void ExtractCompanions() const;
};

class ScoreKF : public ExtKF {
public:
    static constexpr ItemKind kKind = ItemKind::OtherScore;

    explicit ScoreKF(std::string itemName = {}) : ExtKF(kKind, std::move(itemName)) {}

    IdKind GetIdKind() const override { return IdKind::OtherScore; }
    bool Open() override { return OpenFileInOtherProgram("Open"); }
};

/// "page_file" for "page.htm" or "page.html"; empty for what is no web page.
std::string CompanionFolderOf(std::string_view fileName);

}  // namespace partora
