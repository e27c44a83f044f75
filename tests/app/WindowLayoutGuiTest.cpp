// The main window at its default size as GTK lays it out: every notebook tab in view, the
// channel choice wide enough for long channel names, and no toolkit complaint while the window
// is built and shown. The GTK calls are looked
// up at run time: the library is loaded with wx, its development headers are not installed.
#include "render/OpenGL.h"

#include "AnsweringFrame.h"
#include "GuiTestHelpers.h"
#include "OutputCapture.h"
#include "TestFiles.h"
#include "../flow/FlowTestData.h"

#include "app/MainFrameEvt.h"
#include "app/GLCanvas.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <dlfcn.h>

namespace Orv::Testing {
namespace {

template <typename Function> Function gtkCall(const char* name)
{
    return reinterpret_cast<Function>(dlsym(RTLD_DEFAULT, name));
}

struct Allocation { // GtkAllocation
    int x, y, width, height;
};

// Where GTK has put a widget (in its parent window's coordinates) and whether it shows it.
struct Placed {
    wxRect rect;
    bool shown;
};

Placed placed(void* widget)
{
    static const auto allocation =
        gtkCall<void (*)(void*, Allocation*)>("gtk_widget_get_allocation");
    static const auto childVisible = gtkCall<int (*)(void*)>("gtk_widget_get_child_visible");
    static const auto mapped = gtkCall<int (*)(void*)>("gtk_widget_get_mapped");
    Allocation a{};
    allocation(widget, &a);
    return {wxRect(a.x, a.y, a.width, a.height), childVisible(widget) != 0 && mapped(widget) != 0};
}

// The label widget of each notebook tab.
std::vector<void*> tabLabels(wxNotebook* notebook)
{
    static const auto nthPage = gtkCall<void* (*)(void*, int)>("gtk_notebook_get_nth_page");
    static const auto tabLabel = gtkCall<void* (*)(void*, void*)>("gtk_notebook_get_tab_label");
    std::vector<void*> labels;
    for (size_t i = 0; i < notebook->GetPageCount(); ++i)
        labels.push_back(
            tabLabel(notebook->GetHandle(), nthPage(notebook->GetHandle(), static_cast<int>(i))));
    return labels;
}

// Critical messages and warnings of GTK, GDK and GLib while it is alive.
class ToolkitMessages {
public:
    ToolkitMessages()
    {
        using Handler = void (*)(const char*, int, const char*, void*);
        using SetHandler = unsigned (*)(const char*, int, Handler, void*);
        const auto setHandler = gtkCall<SetHandler>("g_log_set_handler");
        for (const char* domain : domains)
            ids.push_back(setHandler(domain, levels, &ToolkitMessages::keep, this));
    }
    ~ToolkitMessages()
    {
        const auto removeHandler = gtkCall<void (*)(const char*, unsigned)>("g_log_remove_handler");
        for (size_t i = 0; i < ids.size(); ++i)
            removeHandler(domains[i], ids[i]);
    }
    ToolkitMessages(const ToolkitMessages&) = delete;
    ToolkitMessages& operator=(const ToolkitMessages&) = delete;

    std::vector<std::string> messages;

private:
    static constexpr int levels = (1 << 3) | (1 << 4); // G_LOG_LEVEL_CRITICAL | _WARNING
    static constexpr const char* domains[] = {"Gtk", "Gdk", "GLib", "GLib-GObject"};
    static void keep(const char* domain, int, const char* message, void* self)
    {
        static_cast<ToolkitMessages*>(self)->messages.push_back(std::string(domain) + ": " +
                                                                message);
    }
    std::vector<unsigned> ids;
};

class WindowLayoutGuiTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        frame = new AnsweringFrame(); // 1024 × 768, as the program opens it
        frame->disableSettings();
        frame->Show(true);
        ASSERT_TRUE(pumpUntil([this] { return frame->canvas->initialized; }));
        pumpEvents();
    }
    void TearDown() override { destroyAndWait(frame); }

    void expectEveryTabInView()
    {
        const wxRect notebook = placed(frame->notebook->GetHandle()).rect;
        const char* titles[] = {"Channel", "Arrows", "Streamlines", "Custom Streamline",
                                "Particles"};
        const std::vector<void*> labels = tabLabels(frame->notebook);
        ASSERT_EQ(labels.size(), 5u);
        for (size_t i = 0; i < labels.size(); ++i) {
            SCOPED_TRACE(titles[i]);
            const Placed tab = placed(labels[i]);
            EXPECT_TRUE(tab.shown);
            EXPECT_TRUE(notebook.Contains(tab.rect))
                << "tab " << tab.rect.x << " + " << tab.rect.width << ", notebook " << notebook.x
                << " + " << notebook.width;
            // The whole title fits its tab.
            EXPECT_GE(tab.rect.width, frame->notebook->GetTextExtent(titles[i]).x);
        }
    }

    AnsweringFrame* frame = nullptr;
};

TEST_F(WindowLayoutGuiTest, EveryTabIsInViewAtTheDefaultSize)
{
    EXPECT_EQ(frame->GetSize(), wxSize(1024, 768));
    expectEveryTabInView();
}

TEST_F(WindowLayoutGuiTest, ChannelChoiceReadsLongChannelNamesInFull)
{
    const char* names[] = {"Velocity magnitude", "sea_surface_temperature (K)", "msl (Pa)"};
    // Filled as a load fills it, without laying the window out again.
    wxChoice* choice = frame->channelChoice;
    for (const char* name : names)
        choice->Append(name);
    choice->SetSelection(1);
    pumpEvents();
    // What the choice needs to show each entry whole, and what it has.
    for (const char* name : names) {
        SCOPED_TRACE(name);
        EXPECT_GE(choice->GetSize().x,
                  choice->GetSizeFromTextSize(choice->GetTextExtent(name).x).x);
    }
    EXPECT_GE(choice->GetSize().x, choice->GetBestSize().x);
    expectEveryTabInView();
}

// Built and shown inside the capture: GTK complains while it lays the window out (a widget
// given less room than it needs) or not at all.
TEST(WindowStartGuiTest, BuildingAndShowingTheWindowRaisesNoToolkitComplaint)
{
    ToolkitMessages toolkit;
    auto* frame = new MainFrameEvt("Orvanel", wxSize(1024, 768));
    frame->disableSettings();
    frame->Show(true);
    ASSERT_TRUE(pumpUntil([frame] { return frame->canvas->initialized; }));
    for (size_t page = 0; page < frame->notebook->GetPageCount(); ++page) {
        frame->notebook->SetSelection(page);
        pumpEvents();
    }
    frame->SetSize(frame->GetMinSize());
    pumpEvents();
    destroyAndWait(frame);
    EXPECT_TRUE(toolkit.messages.empty()) << toolkit.messages.front();
}

} // namespace
} // namespace Orv::Testing
