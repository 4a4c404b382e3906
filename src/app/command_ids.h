/// The commands of the main window's menu bar, of the tree's pop-up menus and of the media view's menu.
#pragma once

namespace partora::menu {

// Gives each command a number of its own. The enum is unscoped, so an id converts to int without a
// cast, while the namespace still qualifies it, as in menu::Open. Every value is written out, so a
// new entry shifts no other, but it must take a number not yet used.
enum Id {
    Open = 0,
    New = 1,
    Save = 2,
    SaveAs = 3,
    PackAs = 4,
    UnpackAs = 5,
    Close = 6,
    Import = 7,
    Export = 8,
    Exit = 10,
    Recent = 11,
    FirstRecent = 12,
    MediaView = 23,
    BestView = 24,
    SaveWorkspace = 25,
    ExpandAll = 26,
    CollapseAll = 27,
    ShowHidden = 28,
    LyricEditor = 33,
    RuskaEditor = 36,
    InternalAudioPlayer = 43,
    Settings = 51,
    Help = 55,
    About = 56,

    ItemOpen = 57,
    ItemNew = 60,
    ItemInfoView = 61,
    ItemEdit = 62,
    ItemInfoEdit = 63,
    ItemAdd = 64,
    ItemPrint = 65,
    ItemRename = 66,
    ItemDelete = 67,
    ItemSave = 68,
    ItemHideShow = 69,
    ItemsHideShow = 70,
    ItemsDelete = 71,
    ItemMoveDown = 72,
    ItemMoveUp = 73,
    ItemAutoLoad = 74,
    ItemImportScoreImages = 76,

    AutosaveTimer = 97,

    // Media commands are numbered apart from their namesakes: MediaOpen is 102 and Open is 0.
    MediaExit = 100,
    MediaAbout = 101,
    MediaOpen = 102,
    MediaMediaView = 105,
    MediaClose = 111,
    MediaSettings = 112,
    MediaRecent = 113,
    MediaFirstRecent = 114,
    MediaBestView = 121,
};

}  // namespace partora::menu
