// Layout of the main window: menus, status bar, the transfer-function box, the settings
// notebook and the OpenGL canvas. Every control event goes to one of the virtual handlers
// below (bound so that an override in a derived class runs); the handlers here only Skip(),
// handing the event on to wx's default processing. The child windows belong to wx's window
// tree; the pointers here do not own them.
#pragma once

#include <wx/checkbox.h>
#include <wx/sizer.h>
#include <wx/choice.h>
#include <wx/button.h>
#include <wx/frame.h>
#include <wx/listbox.h>
#include <wx/menu.h>
#include <wx/notebook.h>
#include <wx/panel.h>
#include <wx/slider.h>
#include <wx/spinctrl.h>
#include <wx/stattext.h>
#include <wx/statusbr.h>
#include <wx/textctrl.h>

namespace Orv {

class GLCanvas;
class TFPanel;

class MainFrame : public wxFrame {
public:
    MainFrame(const wxString& title, const wxSize& size);
    ~MainFrame() override;
    MainFrame(const MainFrame&) = delete;
    MainFrame& operator=(const MainFrame&) = delete;

    // Handler slots, in binding order.
    virtual void OnCloseFrame(wxCloseEvent& event) { event.Skip(); }
    virtual void OnLoadDataset(wxCommandEvent& event) { event.Skip(); }
    virtual void OnExportImage(wxCommandEvent& event) { event.Skip(); }
    virtual void OnOpenView(wxCommandEvent& event) { event.Skip(); }
    virtual void OnSaveView(wxCommandEvent& event) { event.Skip(); }
    virtual void OnExportAnimation(wxCommandEvent& event) { event.Skip(); }
    virtual void OnQuit(wxCommandEvent& event) { event.Skip(); }
    virtual void OnNewTransferFunction(wxCommandEvent& event) { event.Skip(); }
    virtual void OnLoadTransferFunction(wxCommandEvent& event) { event.Skip(); }
    virtual void OnSaveTransferFunction(wxCommandEvent& event) { event.Skip(); }
    virtual void OnPageChanged(wxNotebookEvent& event) { event.Skip(); }
    virtual void OnChannelSelected(wxCommandEvent& event) { event.Skip(); }
    virtual void OnArrowsEnable(wxCommandEvent& event) { event.Skip(); }
    virtual void OnArrowOpacity(wxScrollEvent& event) { event.Skip(); }
    virtual void OnArrowDensity(wxScrollEvent& event) { event.Skip(); }
    virtual void OnArrowSize(wxScrollEvent& event) { event.Skip(); }
    virtual void OnArrowMagnitude(wxScrollEvent& event) { event.Skip(); }
    virtual void OnArrowColour(wxCommandEvent& event) { event.Skip(); }
    virtual void OnStreamlinesEnable(wxCommandEvent& event) { event.Skip(); }
    virtual void OnInterpolation(wxCommandEvent& event) { event.Skip(); }
    virtual void OnStepSize(wxScrollEvent& event) { event.Skip(); }
    virtual void OnStreamlineOpacity(wxScrollEvent& event) { event.Skip(); }
    virtual void OnSeparation(wxScrollEvent& event) { event.Skip(); }
    virtual void OnDistance(wxScrollEvent& event) { event.Skip(); }
    virtual void OnLineWidth(wxScrollEvent& event) { event.Skip(); }
    virtual void OnStreamlineColour(wxCommandEvent& event) { event.Skip(); }
    virtual void OnTapering(wxCommandEvent& event) { event.Skip(); }
    virtual void OnCustomEnable(wxCommandEvent& event) { event.Skip(); }
    virtual void OnCustomActivate(wxCommandEvent& event) { event.Skip(); }
    virtual void OnCustomOpacity(wxScrollEvent& event) { event.Skip(); }
    virtual void OnCustomLineWidth(wxScrollEvent& event) { event.Skip(); }
    virtual void OnCustomColour(wxCommandEvent& event) { event.Skip(); }
    virtual void OnCustomListSelect(wxCommandEvent& event) { event.Skip(); }
    virtual void OnCustomDelete(wxCommandEvent& event) { event.Skip(); }
    virtual void OnCanvasSize(wxSizeEvent& event) { event.Skip(); }
    virtual void OnNoDataColour(wxCommandEvent& event) { event.Skip(); }
    virtual void OnTimeSlider(wxScrollEvent& event) { event.Skip(); }
    virtual void OnLevelSelected(wxCommandEvent& event) { event.Skip(); }
    virtual void OnLegendToggle(wxCommandEvent& event) { event.Skip(); }
    virtual void OnAxesToggle(wxCommandEvent& event) { event.Skip(); }
    virtual void OnTitleToggle(wxCommandEvent& event) { event.Skip(); }
    virtual void OnArrowKeyToggle(wxCommandEvent& event) { event.Skip(); }
    virtual void OnSetTitle(wxCommandEvent& event) { event.Skip(); }
    virtual void OnRangeMode(wxCommandEvent& event) { event.Skip(); }
    virtual void OnRangeEntered(wxCommandEvent& event) { event.Skip(); }
    virtual void OnRangeFocusLost(wxFocusEvent& event) { event.Skip(); }
    virtual void OnReverse(wxCommandEvent& event) { event.Skip(); }
    virtual void OnPlayPause(wxCommandEvent& event) { event.Skip(); }
    virtual void OnStepBack(wxCommandEvent& event) { event.Skip(); }
    virtual void OnStepForward(wxCommandEvent& event) { event.Skip(); }
    virtual void OnPlaybackFps(wxSpinEvent& event) { event.Skip(); }
    virtual void OnPlaybackLoop(wxCommandEvent& event) { event.Skip(); }
    virtual void OnParticlesEnable(wxCommandEvent& event) { event.Skip(); }
    virtual void OnParticleCount(wxScrollEvent& event) { event.Skip(); }
    virtual void OnParticleSpeed(wxScrollEvent& event) { event.Skip(); }
    virtual void OnParticleTrail(wxScrollEvent& event) { event.Skip(); }
    virtual void OnParticleOpacity(wxScrollEvent& event) { event.Skip(); }
    virtual void OnParticleColour(wxCommandEvent& event) { event.Skip(); }

    // A channel name as long as the Channel choice shows in full (a NetCDF variable with its
    // unit).
    static constexpr const char* longChannelName = "sea_surface_temperature (K)";
    // The streamline page's value labels: the printf format of each (the value in force) and
    // the largest value it can show. Each label has room for that from the start, so the
    // sliders beside them never move when a value grows.
    static constexpr const char* stepSizeFormat = "Stepsize (%.2f)";
    static constexpr const char* separationFormat = "Separation (dsep: %.2f)";
    static constexpr const char* distanceFormat = "Distance (dtest: %.2f)";
    static constexpr double largestStepSize = 10.0;
    static constexpr double largestSeparation = 25.0;
    static constexpr double largestDistance = 25.0;
    // The particle page's value labels, as those of the streamline page.
    static constexpr const char* particleCountFormat = "Count (%d)";
    static constexpr const char* particleSpeedFormat = "Speed (%.1f)";
    static constexpr const char* particleTrailFormat = "Trail length (%d)";
    // The Count slider counts hundreds of particles.
    static constexpr int particlesPerCountStep = 100;

    // The child windows, in page order; the handlers (and tests) read and set them directly.
    wxStatusBar* statusBar = nullptr;
    wxMenuBar* menuBar = nullptr;
    wxMenu* fileMenu = nullptr;
    // "File" > "Export animation…": enabled for a dataset with a time dimension.
    wxMenuItem* exportAnimationItem = nullptr;
    wxMenu* tfMenu = nullptr;
    // "View": the figure annotations around the domain.
    wxMenu* viewMenu = nullptr;
    wxMenuItem* legendItem = nullptr;
    wxMenuItem* axesItem = nullptr;
    wxMenuItem* titleItem = nullptr;
    wxMenuItem* arrowKeyItem = nullptr;
    wxMenuItem* setTitleItem = nullptr;
    TFPanel* tfPanel = nullptr;
    wxNotebook* notebook = nullptr;

    wxPanel* channelPage = nullptr;
    wxStaticText* channelLabel = nullptr;
    wxChoice* channelChoice = nullptr;
    wxStaticText* noDataColourLabel = nullptr;
    wxButton* noDataColourButton = nullptr;
    // The time and the level of a NetCDF dataset (disabled for datasets without them).
    wxStaticText* timeLabel = nullptr;
    wxSlider* timeSlider = nullptr;
    wxStaticText* levelLabel = nullptr;
    wxChoice* levelChoice = nullptr;
    // Playback through the times: step back, play / pause, step forward, frames per second
    // (1 … 30) and loop; enabled with the Time slider.
    wxStaticText* playbackLabel = nullptr;
    wxButton* stepBackButton = nullptr;
    wxButton* playButton = nullptr;
    wxButton* stepForwardButton = nullptr;
    wxSpinCtrl* fpsSpin = nullptr;
    wxCheckBox* loopCheck = nullptr;
    // The values the colour map spans: "data" (the channel's own) or "fixed" (the two fields,
    // enabled only then), and the map run backwards.
    wxStaticText* rangeLabel = nullptr;
    wxChoice* rangeChoice = nullptr;
    wxTextCtrl* rangeMinText = nullptr;
    wxTextCtrl* rangeMaxText = nullptr;
    wxCheckBox* reverseCheck = nullptr;

    wxPanel* arrowsPage = nullptr;
    wxCheckBox* arrowsEnableCheck = nullptr;
    wxStaticText* arrowOpacityLabel = nullptr;
    wxSlider* arrowOpacitySlider = nullptr;
    wxStaticText* arrowDensityLabel = nullptr;
    wxSlider* arrowDensitySlider = nullptr;
    wxStaticText* arrowSizeLabel = nullptr;
    wxSlider* arrowSizeSlider = nullptr;
    wxStaticText* arrowMagnitudeLabel = nullptr;
    wxSlider* arrowMagnitudeSlider = nullptr;
    wxStaticText* arrowColourLabel = nullptr;
    wxButton* arrowColourButton = nullptr;

    wxPanel* streamlinesPage = nullptr;
    wxCheckBox* streamlinesEnableCheck = nullptr;
    wxStaticText* interpolationLabel = nullptr;
    wxChoice* interpolationChoice = nullptr;
    wxStaticText* stepSizeLabel = nullptr;
    wxSlider* stepSizeSlider = nullptr;
    wxStaticText* streamlineOpacityLabel = nullptr;
    wxSlider* streamlineOpacitySlider = nullptr;
    wxStaticText* separationLabel = nullptr;
    wxSlider* separationSlider = nullptr;
    wxStaticText* distanceLabel = nullptr;
    wxSlider* distanceSlider = nullptr;
    wxStaticText* lineWidthLabel = nullptr;
    wxSlider* lineWidthSlider = nullptr;
    wxStaticText* streamlineColourLabel = nullptr;
    wxButton* streamlineColourButton = nullptr;
    wxCheckBox* taperingCheck = nullptr;

    wxPanel* customPage = nullptr;
    wxCheckBox* customEnableCheck = nullptr;
    wxStaticText* drawStreamlineLabel = nullptr;
    wxButton* activateButton = nullptr;
    wxStaticText* customOpacityLabel = nullptr;
    wxSlider* customOpacitySlider = nullptr;
    wxStaticText* customLineWidthLabel = nullptr;
    wxSlider* customLineWidthSlider = nullptr;
    wxStaticText* customColourLabel = nullptr;
    wxButton* customColourButton = nullptr;
    wxListBox* customList = nullptr;
    wxButton* deleteButton = nullptr;

    // "Particles": particles moving with the flow, each with a fading trail.
    wxPanel* particlesPage = nullptr;
    wxCheckBox* particlesEnableCheck = nullptr;
    wxStaticText* particleCountLabel = nullptr;
    wxSlider* particleCountSlider = nullptr;  // hundreds, 1 .. 200
    wxStaticText* particleSpeedLabel = nullptr;
    wxSlider* particleSpeedSlider = nullptr;  // tenths, 0 .. 100
    wxStaticText* particleTrailLabel = nullptr;
    wxSlider* particleTrailSlider = nullptr;  // positions, 2 .. 60
    wxStaticText* particleOpacityLabel = nullptr;
    wxSlider* particleOpacitySlider = nullptr;
    wxStaticText* particleColourLabel = nullptr;
    wxButton* particleColourButton = nullptr;

    GLCanvas* canvas = nullptr;

private:
    void buildMenus();
    void buildChannelPage();
    void buildPlaneControls(wxPanel* page, wxGridSizer* grid);
    void buildRangeControls(wxPanel* page, wxGridSizer* grid);
    void buildPlaybackControls(wxPanel* page, wxGridSizer* grid);
    void buildArrowsPage();
    void buildStreamlinesPage();
    void buildCustomPage();
    void buildParticlesPage();
    // Binds (connect true) or unbinds every handler, in slot order: one table for both, so
    // the destructor undoes exactly what the constructor did.
    void connectHandlers(bool connect);
};

}  // namespace Orv
