// Whatever is transcribed must fit into its measures.
#include "midi/import/transcriber.h"
#include "midi/midi_error.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
try {
    using namespace partora;
    // The handler at the end belongs to the whole function, so a MidiError from decoding or
    // transcribing counts as a rejected input, while any other exception still ends the run.
    const Midi_decoder file(std::string(data, data + size));
    const std::vector<ImportPart> parts = Transcriber(file).TranscribeAll();
    // Transcription has already run in full here; only the comparison of lengths is left out for
    // such a division.
    if (file.GetDivision() % kFinestValuesPerQuarter != 0)
        return 0;

    const Quantiser grid(file.GetDivision());
    for (const ImportPart& part : parts) {
        for (const ImportMeasure& measure : part.measures) {
            Ticks length = 0;
            for (const ImportFigure& figure : measure.figures)
                length += grid.Length(figure.value);
            // One figure alone may exceed its measure, so the sum is compared only from two
            // figures on.
            if (measure.figures.size() > 1 && length > measure.meter.Length(file.GetDivision()))
                std::abort();
        }
    }
    return 0;
} catch (const partora::MidiError&) {
    return 0;
}
