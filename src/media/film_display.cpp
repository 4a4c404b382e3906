#include "media/film_display.h"

#include <gst/gst.h>
#include <wx/mediactrl.h>
#include <wx/utils.h>

#include <algorithm>
#include <array>
#include <mutex>
#include <string_view>

namespace partora {
namespace {

/// The toolkit keeps the pipeline of its film control to itself. While the control is being created this watches
/// every bin that gains an element, and keeps the pipeline that takes a video sink and gains its sink stage: the
/// control's own, which gets that stage as it is built. Pipelines of other films may gain elements meanwhile, but
/// their sink stages are long in place.
class PipelineCatcher {
public:
    PipelineCatcher()
        : m_binClass(g_type_class_ref(GST_TYPE_BIN)), m_signal(g_signal_lookup("element-added", GST_TYPE_BIN)),
          m_hook(g_signal_add_emission_hook(m_signal, 0, &OnElementAdded, this, nullptr))
    {
    }

    ~PipelineCatcher()
    {
        g_signal_remove_emission_hook(m_signal, m_hook);
        if (m_pipeline)
            gst_object_unref(m_pipeline);
        g_type_class_unref(m_binClass);
    }

    PipelineCatcher(const PipelineCatcher&) = delete;
    PipelineCatcher& operator=(const PipelineCatcher&) = delete;

    /// Null when no such pipeline was built.
    GstElement* Get()
    {
        const std::scoped_lock lock(m_mutex);
        return m_pipeline;
    }

private:
    // The player builds its pipeline on a thread of its own, so this may run there.
    static gboolean OnElementAdded(GSignalInvocationHint*, guint count, const GValue* values, gpointer data)
    {
        auto& self = *static_cast<PipelineCatcher*>(data);
        if (count < 2)
            return true;
        auto* bin = static_cast<GObject*>(g_value_get_object(&values[0]));
        auto* added = static_cast<GObject*>(g_value_get_object(&values[1]));
        if (GST_IS_PIPELINE(bin) && g_object_class_find_property(G_OBJECT_GET_CLASS(bin), "video-sink") && added &&
            std::string_view(G_OBJECT_TYPE_NAME(added)) == kSinkStage) {
            const std::scoped_lock lock(self.m_mutex);
            if (!self.m_pipeline)
                self.m_pipeline = GST_ELEMENT(gst_object_ref(bin));
        }
        return true;
    }

    static constexpr std::string_view kSinkStage = "GstPlaySink";

    gpointer m_binClass;
    guint m_signal;
    gulong m_hook;
    std::mutex m_mutex;
    GstElement* m_pipeline = nullptr;
};

/// A sink as the player would choose it, with its display open. Null when there is none.
GstElement* MakeOpenVideoSink()
{
    GstElement* sink = gst_element_factory_make("autovideosink", nullptr);
    if (!sink)
        return nullptr;
    gst_object_ref_sink(sink);
    if (gst_element_set_state(sink, GST_STATE_READY) == GST_STATE_CHANGE_FAILURE) {
        gst_element_set_state(sink, GST_STATE_NULL);
        gst_object_unref(sink);
        return nullptr;
    }
    return sink;
}

}  // namespace

/// The toolkit's film control plays through the media framework's player, which shows a film through a video sink.
bool IsVideoPlayerUsable()
{
    if (!gst_init_check(nullptr, nullptr, nullptr))
        return false;
    return std::ranges::all_of(std::array{"playbin", "autovideosink"}, [](const char* name) {
        GstElementFactory* factory = gst_element_factory_find(name);
        if (factory)
            gst_object_unref(factory);
        return factory != nullptr;
    });
}

FilmDisplay::~FilmDisplay()
{
    if (m_sink)
        gst_object_unref(m_sink);
}

bool FilmDisplay::Create(wxMediaCtrl& film, wxWindow& parent)
{
    // Other displays hand the sink their connection through the pipeline, which a sink made apart from it misses.
    if (wxGetDisplayInfo().type != wxDisplayX11 || !gst_init_check(nullptr, nullptr, nullptr))
        return film.Create(&parent, wxID_ANY);
    PipelineCatcher pipeline;
    if (!film.Create(&parent, wxID_ANY))
        return false;
    if (GstElement* player = pipeline.Get(); player && (m_sink = MakeOpenVideoSink()))
        g_object_set(player, "video-sink", m_sink, nullptr);
    return true;
}

void FilmDisplay::Open()
{
    GstState state = GST_STATE_NULL;
    if (m_sink && gst_element_get_state(m_sink, &state, nullptr, 0) != GST_STATE_CHANGE_ASYNC &&
        state == GST_STATE_NULL)
        gst_element_set_state(m_sink, GST_STATE_READY);
}

}  // namespace partora
