/*
 * Puts the patcher's messages to a box's decoder and sends the results back into the patch. Most
 * messages are rows of constant tables that pair a name with a function, and AddMessages registers
 * a handler for each row. Questions see only a const decoder, cursor moves pass on what the
 * decoder's setter returns, and actions get the whole box, so they can resize it, load files or
 * look at the inlet. What changes the picture does not draw: it schedules a redraw, which the box
 * carries out later.
 */
#include "scorlet/messages.h"

#include "scorlet/scorlet_box.h"

#include <algorithm>

namespace scorlet {
namespace {

using namespace maxhost;
using Decoder = smr::SMRInternalDecoder;
/// None when nothing is sent.
using Answer = std::optional<Atoms>;

// Longer lists are cut without a word: of 300 labels the first 256 are sent.
constexpr std::size_t kLongestList = 256;
// Unlike the limit above, this one refuses the whole list instead of cutting it.
constexpr std::size_t kMostArguments = 8;

template <class... Numbers>
Answer Longs(Numbers... numbers)
{
    return Atoms{static_cast<long>(numbers)...};
}

Atoms Symbols(const smr::Texts& texts)
{
    Atoms atoms;
    for (std::size_t i = 0; i < std::min(texts.size(), kLongestList); ++i)
        atoms.push_back(gensym(texts[i]));
    return atoms;
}

// A count of zero gives an empty list, which is still an answer. The cut comes after the asking,
// so 300 labels mean 300 calls of textAt for 256 symbols.
Atoms SymbolsByIndex(long count, const std::function<std::string(long)>& textAt)
{
    smr::Texts texts;
    for (long index = 0; index < count; ++index)
        texts.push_back(textAt(index));
    return Symbols(texts);
}

// Questions, which take no arguments and change nothing.

/// The decoder is asked in the order of the getters: a braced list, unlike the arguments of a call, is evaluated
/// from left to right.
template <auto... getters>
Answer Numbers(const Decoder& decoder)
{
    // Several getters make one list: Metro sends the result of GetMetroRef and then that of
    // GetMetroBPM.
    return Atoms{static_cast<long>((decoder.*getters)())...};
}

// The flag is a template argument so that Clef and ClefChange become two plain functions, which
// fit the pointer in Question.
template <auto getter, bool change>
Answer ValueOrChange(const Decoder& decoder)
{
    return Longs((decoder.*getter)(change));
}

template <auto getter>
Answer Names(const Decoder& decoder)
{
    return Symbols({(decoder.*getter)()});
}

// Without a name nothing is sent at all, not even the bare selector.
Answer PartName(const Decoder& decoder)
{
    const std::optional<std::string> name = decoder.GetPartName();
    return name ? Answer(Symbols({*name})) : std::nullopt;
}

Answer PartNames(const Decoder& decoder)
{
    // Without this test a score of no parts would be answered with a bare "PartNames", as Labels
    // does when there are no labels.
    if (decoder.GetPartCount() == 0)
        return std::nullopt;
    return SymbolsByIndex(decoder.GetPartCount(), [&](long index) { return decoder.GetPartName(index); });
}

Answer Pitch(const Decoder& decoder)
{
    std::string pitch = decoder.GetPitch();
    // Only a space in second place is replaced: "C 4" would leave as "C_4", while "C#4" stays. The
    // size test keeps the index within a shorter text.
    if (pitch.size() > 1 && pitch[1] == ' ')
        pitch[1] = '_';
    return Symbols({pitch});
}

Answer Directory(const Decoder& decoder)
{
    std::string directory = decoder.GetSMRDir();
    std::ranges::replace(directory, '\\', '/');
    return Symbols({directory});
}

Answer Labels(const Decoder& decoder)
{
    return SymbolsByIndex(decoder.GetLabelCount(), [&](long index) { return decoder.GetLabelName(index); });
}

Answer Lyrics(const Decoder& decoder)
{
    // Without a list from the decoder, three parts are answered with three symbols of two
    // quotation marks each. A list that is present but empty is sent as it is.
    return Symbols(decoder.GetAvailableLyrics().value_or(smr::Texts(decoder.GetPartCount(), "\"\"")));
}

// The function sees neither the box nor the message, so a question is answered alike whichever
// inlet it came by.
struct Question {
    const char* name;
    Answer (*ask)(const Decoder&);
};

constexpr Question kFollowerQuestions[] = {
    {"NumParts", Numbers<&Decoder::GetPartCount>},
    {"PartName", PartName},
    {"NumStaves", Numbers<&Decoder::GetStaffCount>},
    {"NumVoices", Numbers<&Decoder::GetVoiceCount>},
    {"NumEvents", Numbers<&Decoder::GetEventCount>},
    {"EventType", Numbers<&Decoder::GetEventType>},
    {"NumNotes", Numbers<&Decoder::GetChordNoteCount>},
    {"BarType", Numbers<&Decoder::GetBarType>},
    {"Metro", Numbers<&Decoder::GetMetroRef, &Decoder::GetMetroBPM>},
    {"Label", Names<&Decoder::GetLabel>},
    {"TimeSign", Numbers<&Decoder::GetTimeNum, &Decoder::GetTimeDen>},
    {"Clef", ValueOrChange<&Decoder::GetClef, false>},
    {"ClefChange", ValueOrChange<&Decoder::GetClef, true>},
    {"Key", ValueOrChange<&Decoder::GetKey, false>},
    {"KeyChange", ValueOrChange<&Decoder::GetKey, true>},
    {"Duration", Numbers<&Decoder::GetDuration>},
    {"Pitch", Pitch},
    {"IsTied", Numbers<&Decoder::isTied>},
};

constexpr Question kEditingQuestions[] = {
    {"SMRdir", Directory},
    {"AvailableCommands", Names<&Decoder::GetAvailableCommands>},
    {"AvailableViewTypes", Names<&Decoder::GetAvailableViewTypes>},
    {"AvailableLabels", Labels},
    {"AvailableLyrics", Lyrics},
    {"PartNames", PartNames},
    {"FirstVisibleMeasure", Numbers<&Decoder::GetFirstVisibleMeasure>},
    {"LastVisibleMeasure", Numbers<&Decoder::GetLastVisibleMeasure>},
};

// The follower's cursor.

struct CursorMove {
    const char* name;
    // The result goes out as 1 or 0.
    bool (Decoder::*move)(long);
    bool redraws;
};

constexpr CursorMove kCursorMoves[] = {
    {"Part", &Decoder::SetCurrentPart, false},       {"Staff", &Decoder::SetCurrentStaff, false},
    {"Measure", &Decoder::SetCurrentMeasure, false}, {"Voice", &Decoder::SetCurrentVoice, false},
    {"Event", &Decoder::SetCurrentEvent, true},      {"Note", &Decoder::SetChordNote, true},
};

// Actions, which are answered on the editing outlet.

template <void (Decoder::*go)()>
Answer Turn(scorlet_box& box, const Message&)
{
    (box.decoder.*go)();
    box.ScheduleRedraw();
    // An empty list and not none, so that the patch gets the bare selector back as a confirmation.
    return Atoms{};
}

Answer GotoMeasure(scorlet_box& box, const Message& message)
{
    box.decoder.JumpToMeasure(message.LongAt(0));
    box.ScheduleRedraw();
    // The request is repeated as it came; it does not tell whether the score has such a measure.
    return message.atoms;
}

Answer GotoLabel(scorlet_box& box, const Message& message)
{
    box.decoder.JumpToLabel(message.SymbolAt(0)->name);
    box.ScheduleRedraw();
    return message.atoms;
}

Answer PartShown(scorlet_box& box, const Message& message)
{
    std::vector<long> parts;
    for (const Atom& atom : message.atoms) {
        // Anything but a whole number is passed over: "1 x 3" shows parts 1 and 3 and is answered
        // with "1 3".
        if (const long* part = std::get_if<long>(&atom))
            parts.push_back(*part);
    }
    box.decoder.ShowParts(parts);
    box.ScheduleRedraw();
    // Only the answer is cut to the longest list; the decoder has received all the parts.
    return Atoms(parts.begin(), parts.begin() + std::min(parts.size(), kLongestList));
}

Answer Load(scorlet_box& box, const Message& message)
{
    // Asked for whether or not the loading succeeds; the answer, 1 or 0, tells which it was.
    box.ScheduleRedraw();
    return Longs(box.Load(message.SymbolAt(0)->name));
}

Answer Save(scorlet_box& box, const Message& message)
{
    return Longs(box.Save(message.SymbolAt(0)->name));
}

Answer ExecuteCommand(scorlet_box& box, const Message& message)
{
    box.decoder.DoNetCommand(message.SymbolAt(0)->name);
    box.ScheduleRedraw();
    // Says that the command was handed over, not that it had an effect.
    return Longs(1);
}

// The messages that look at their inlet. The console counts inlets from 1.

/// Whether it came by the editor's inlet for getting or by that for setting.
bool IsGetOrSet(const scorlet_box& box, const Message& message)
{
    // Counted from 0 these are inlets 2 and 3, hence "3 or 4" on the console.
    const bool fits = proxy_getinlet(box) == kEditingGet || proxy_getinlet(box) == kEditingSet;
    if (!fits)
        post("SCORLET: use inlet 3 or 4 for %s command", message.selector->name.c_str());
    return fits;
}

// False for every other inlet too, so it means "get" only after IsGetOrSet has let the message
// through.
bool IsSet(const scorlet_box& box)
{
    return proxy_getinlet(box) == kEditingSet;
}

// Getting and setting share the last line: both answer with the command now stored, which the next
// click will use. Setting with nothing or with a number in front changes nothing and is not
// answered.
Answer CommandOnExecute(scorlet_box& box, const Message& message)
{
    if (!IsGetOrSet(box, message))
        return std::nullopt;
    if (IsSet(box)) {
        if (message.atoms.empty() || !std::holds_alternative<Symbol*>(message.atoms.front()))
            return std::nullopt;
        // Arguments belong to their command, so a different one drops them, and a patch has to
        // send the command first. Setting the same command again keeps them, as do arguments that
        // came before there was any command. Comparing pointers is enough, since gensym gives one
        // symbol for one name.
        if (box.command && box.command != message.SymbolAt(0))
            box.arguments.clear();
        box.command = message.SymbolAt(0);
    }
    return box.command ? Answer(Atoms{box.command}) : std::nullopt;
}

Answer ArgumentOnExecute(scorlet_box& box, const Message& message)
{
    if (!IsGetOrSet(box, message))
        return std::nullopt;
    if (!IsSet(box))
        return box.arguments.empty() ? std::nullopt : Answer(box.arguments);
    // Eight are taken; with nine the arguments stored before stay in force.
    if (message.atoms.size() > kMostArguments) {
        post("ArgumentOnExecute: too much params");
        return std::nullopt;
    }
    // A message without atoms clears the list and is answered with the bare selector, whereas
    // getting an empty list is not answered.
    return box.arguments = message.atoms;
}

Answer Size(scorlet_box& box, const Message& message)
{
    if (!IsGetOrSet(box, message))
        return std::nullopt;
    if (IsSet(box))
        box.Resize(message.LongAt(0), message.LongAt(1));
    // Read after the resizing, so the answer gives the size that the box has and not the one that
    // was asked for.
    return Longs(box.GetRect().width, box.GetRect().height);
}

Answer PartLyrics(scorlet_box& box, const Message& message)
{
    if (!IsGetOrSet(box, message))
        return std::nullopt;
    if (!IsSet(box))
        return Symbols(box.decoder.GetPartLyrics().value_or(smr::Texts{}));
    // An empty message leaves the lyrics alone, though it is still answered.
    if (!message.atoms.empty()) {
        smr::Texts lyrics;
        // What is not a symbol becomes a blank instead of being left out, so that the texts after
        // it keep their places: "la 5 di" sets "la", " " and "di".
        for (const Atom& atom : message.atoms)
            lyrics.push_back(std::holds_alternative<Symbol*>(atom) ? AtomToText(atom) : " ");
        box.decoder.SetPartLyrics(lyrics);
        box.ScheduleRedraw();
    }
    return Atoms(message.atoms.begin(), message.atoms.begin() + std::min(message.atoms.size(), kLongestList));
}

Answer Hilight(scorlet_box& box, const Message& message)
{
    const long on = message.LongAt(0);
    // Another inlet or another number is ignored without a line on the console.
    if (proxy_getinlet(box) != kEditingOther || (on != 0 && on != 1))
        return std::nullopt;
    on ? box.decoder.HilightOn() : box.decoder.HilightOff();
    box.ScheduleRedraw();
    return message.atoms;
}

/// The one message that is answered under another spelling.
void OneBar(scorlet_box& box, const Message& message)
{
    if (proxy_getinlet(box) != kEditingOther)
        return;
    // Any number but 0 switches it on, and the answer is reduced to 1 or 0: "OneBar 5" sends
    // "Onebar 1".
    const bool on = message.LongAt(0) != 0;
    box.decoder.ShowOneBar(on);
    box.ScheduleRedraw();
    outlet_anything(box.editingOutlet, gensym("Onebar"), {long{on}});
}

/// The one message that is answered on either outlet.
void NumMeasures(scorlet_box& box, const Message& message)
{
    // The editor and the follower ask different getters, so the two branches differ in more than
    // the outlet.
    if (proxy_getinlet(box) == kEditingGet)
        outlet_anything(box.editingOutlet, message.selector, {box.decoder.GetMeasureCount()});
    else if (proxy_getinlet(box) == kFollowerGet)
        outlet_anything(box.followerOutlet, message.selector, {box.decoder.GetMeasCount()});
    else
        post("SCORLET: use inlet 1 or 3 for %s command", message.selector->name.c_str());
}

// The vector of types is why the table of actions is const and not constexpr like the others.
struct Action {
    const char* name;
    std::vector<ArgType> types;
    Answer (*act)(scorlet_box&, const Message&);
};

// Rows with ArgType::Any leave it to their functions to check the number and the types of the
// atoms.
const Action kActions[] = {
    {"GoTop", {}, Turn<&Decoder::GoTop>},
    {"GoBottom", {}, Turn<&Decoder::GoBottom>},
    {"GoBackward", {}, Turn<&Decoder::GoBackward>},
    {"GoForward", {}, Turn<&Decoder::GoForward>},
    {"GotoMeasure", {ArgType::Long}, GotoMeasure},
    {"GotoLabel", {ArgType::Symbol}, GotoLabel},
    {"PartShown", {ArgType::Any}, PartShown},
    {"Load", {ArgType::Symbol}, Load},
    {"Save", {ArgType::OptionalSymbol}, Save},
    {"ExecuteCommand", {ArgType::Symbol}, ExecuteCommand},
    {"CommandOnExecute", {ArgType::Any}, CommandOnExecute},
    {"ArgumentOnExecute", {ArgType::Any}, ArgumentOnExecute},
    {"Size", {ArgType::OptionalLong, ArgType::OptionalLong}, Size},
    {"PartLyrics", {ArgType::Any}, PartLyrics},
    {"Hilight", {ArgType::Long}, Hilight},
};

// None sends nothing, while an empty list sends the selector alone.
void Reply(Outlet& outlet, const Message& message, const Answer& answer)
{
    if (answer)
        outlet_anything(outlet, message.selector, *answer);
}

}  // namespace

// The handlers hold references to the table rows, not copies. That works because the tables have
// static storage; rows of a local table would be gone when a message arrives.
void AddMessages(Class& scorletClass)
{
    for (const Question& question : kFollowerQuestions) {
        addmess<scorlet_box>(scorletClass, question.name, {}, [&question](scorlet_box& box, const Message& message) {
            Reply(box.followerOutlet, message, question.ask(box.decoder));
        });
    }
    for (const Question& question : kEditingQuestions) {
        addmess<scorlet_box>(scorletClass, question.name, {}, [&question](scorlet_box& box, const Message& message) {
            Reply(box.editingOutlet, message, question.ask(box.decoder));
        });
    }
    for (const CursorMove& row : kCursorMoves) {
        addmess<scorlet_box>(scorletClass, row.name, {ArgType::Long}, [&row](scorlet_box& box, const Message& message) {
            // The order does no harm: the drawing runs from the queue, after the cursor has moved.
            // It is asked for even if the move then fails.
            if (row.redraws)
                box.ScheduleRedraw();
            Reply(box.followerOutlet, message, Longs((box.decoder.*row.move)(message.LongAt(0))));
        });
    }
    for (const Action& action : kActions) {
        addmess<scorlet_box>(scorletClass, action.name, action.types,
                             [&action](scorlet_box& box, const Message& message) {
                                 Reply(box.editingOutlet, message, action.act(box, message));
                             });
    }
    // These two choose their own selector or outlet, which Reply cannot do, so they are registered
    // apart from the tables.
    addmess<scorlet_box>(scorletClass, "OneBar", {ArgType::Long}, OneBar);
    addmess<scorlet_box>(scorletClass, "NumMeasures", {}, NumMeasures);
}

}  // namespace scorlet
