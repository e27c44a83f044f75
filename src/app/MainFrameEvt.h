// The main window's behaviour on top of its layout: owns the loaded dataset, switches the
// settings on once a dataset is loaded and implements the handlers. Modal dialogs are asked
// for through chooseFile(), chooseColour(), chooseVelocity() and chooseTitle() only, so a
// test can answer them instead.
#pragma once

#include "app/MainFrame.h"
#include "flow/NetCDFSelection.h"
#include "flow/VelocityChoice.h"
#include "view/ViewSettings.h"

#include <wx/colour.h>
#include <wx/string.h>
#include <wx/timer.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>

namespace Orv {

class DatasetLoad;
class FlowData;

// What a file command asks its dialog: the dialog's message, wildcard, style and start folder.
// The dialog is created with the style (wxFD_OPEN or wxFD_SAVE); setStyle false creates it
// with wxFD_OPEN whatever style says, as the dataset dialog does.
struct FileDialogRequest {
    wxString message;
    wxString wildcard;
    long style = 0;
    wxString directory;
    bool setStyle = true;
};

class MainFrameEvt : public MainFrame {
public:
    MainFrameEvt(const wxString& title, const wxSize& size);
    ~MainFrameEvt() override;

    // Switches off tfPanel and the settings pages (start-up, nothing to act on yet).
    void disableSettings();
    // Switches them on again, then every "Transfer function" and "View" item and "File" >
    // "Export image" and "Save view…".
    void enableSettings();

    // Shows a modal file dialog for the request; true and the full path on OK, false and the
    // path untouched otherwise.
    virtual bool chooseFile(const FileDialogRequest& request, std::string& path);
    // Shows a modal colour dialog that opens at colour, the current colour of what it changes
    // (an invalid colour: the dialog's own start); true and the chosen colour in colour on OK,
    // false and colour untouched otherwise.
    virtual bool chooseColour(wxColour& colour);
    // Asks which variables of a NetCDF file are the velocity's components, offering the
    // choice's candidates with `pair` (its first pair) preselected; true and the pair on OK.
    virtual bool chooseVelocity(const std::string& path, const VelocityChoice& choice,
                                VelocityPair& pair);
    // Asks for the title above the picture, opening at text; true and the text on OK.
    virtual bool chooseTitle(std::string& text);
    // Asks for the series of an animation export (AnimationDialog), opening at time; true and
    // the series on OK.
    virtual bool chooseAnimation(ViewTime& time);

    // Closing the window has exactly the effect of "File" > "Quit".
    void OnCloseFrame(wxCloseEvent& event) override;
    // Asks for a .gri file and replaces the dataset with the one it names. A load that fails
    // leaves the dataset shown before in place and tells the user why.
    void OnLoadDataset(wxCommandEvent& event) override;
    // Replaces the dataset with the one at path (.gri or .dat, or a NetCDF file), as every way
    // of opening one does: the file dialog, a file dropped on the window and the path given at
    // start-up. A NetCDF file that offers more than one velocity pair asks chooseVelocity
    // first, unless selection names the pair; cancelling it keeps the dataset shown. True
    // when the dataset was loaded.
    bool loadDataset(const std::string& path, const NetCDFSelection* selection = nullptr);
    // Opens path once the canvas has started OpenGL (its first paint): the loader makes
    // textures, and the canvas's feature objects exist only from then on.
    void openAtStart(const std::string& path);
    // Ends the event loop (a load in progress is stopped first); wx then deletes the window,
    // and with it the dataset.
    void OnQuit(wxCommandEvent& event) override;
    // Selecting custom streamlines changes nothing; only "delete" acts on the selection.
    void OnCustomListSelect(wxCommandEvent& event) override;

    // Settings pages: each handler reads its control, writes the scaled value into the canvas
    // or one of its feature objects and repaints; step size, method, dsep and dtest re-place
    // the evenly spaced streamlines at once.
    void OnChannelSelected(wxCommandEvent& event) override;
    // The colour the channel picture shows where the channel has no data.
    void OnNoDataColour(wxCommandEvent& event) override;
    void OnArrowsEnable(wxCommandEvent& event) override;
    void OnArrowOpacity(wxScrollEvent& event) override;
    void OnArrowDensity(wxScrollEvent& event) override;
    void OnArrowSize(wxScrollEvent& event) override;
    void OnArrowMagnitude(wxScrollEvent& event) override;
    void OnArrowColour(wxCommandEvent& event) override;
    void OnStreamlinesEnable(wxCommandEvent& event) override;
    void OnInterpolation(wxCommandEvent& event) override;
    void OnStepSize(wxScrollEvent& event) override;
    void OnStreamlineOpacity(wxScrollEvent& event) override;
    void OnSeparation(wxScrollEvent& event) override;
    void OnDistance(wxScrollEvent& event) override;
    void OnLineWidth(wxScrollEvent& event) override;
    void OnStreamlineColour(wxCommandEvent& event) override;
    void OnTapering(wxCommandEvent& event) override;
    // The custom page is off, enabled, or seeding (navigation off, a click seeds a line).
    void OnCustomEnable(wxCommandEvent& event) override;
    void OnCustomActivate(wxCommandEvent& event) override;
    void OnCustomOpacity(wxScrollEvent& event) override;
    void OnCustomLineWidth(wxScrollEvent& event) override;
    void OnCustomColour(wxCommandEvent& event) override;
    // Deletes the selected custom streamlines, highest index first.
    void OnCustomDelete(wxCommandEvent& event) override;
    // "Time" slider and "Level" choice: show that plane of a NetCDF dataset. The slider's
    // label follows the thumb; the plane is read when the slider is let go.
    void OnTimeSlider(wxScrollEvent& event) override;
    void OnLevelSelected(wxCommandEvent& event) override;
    // Reads another time and level of the dataset and shows it with every setting, colour map
    // and custom seed kept: the streamlines are placed again and the custom lines traced again
    // from their seeds. A failure is reported and leaves the plane shown before.
    void showPlane(int time, int level);

    // The custom page's look for new lines and its Enable box into the custom lines a load
    // has just made, and the list box showing them.
    void applyCustomSettings();
    // The list box shows one "customLine" entry per custom line of the scene.
    void showCustomLines();

    // The scene's settings, and a change of them handed to the scene (lines placed again
    // under a busy cursor where placement values changed, the canvas repainted).
    ViewSettings viewSettings() const;
    void applyView(const ViewSettings& next);
    void changeView(const std::function<void(ViewSettings&)>& change);

    // "File" > "Open view…": asks for a view file and shows it; "Save view…" writes the view
    // shown. A refused file changes nothing and says why in one line.
    void OnOpenView(wxCommandEvent& event) override;
    void OnSaveView(wxCommandEvent& event) override;
    // Opens a view file (menu, command line, drop): its dataset is loaded unless it is the
    // one shown, then every setting, colour map, custom line and the camera apply, and the
    // controls show them. False when the file or its dataset was refused; nothing changed then.
    bool openView(const std::string& path);
    // A view file (.orv) is opened as a view, anything else loaded as a dataset.
    void openPath(const std::string& path);
    // Writes the view shown to path; false (and the reason logged) when it cannot be written.
    bool saveView(const std::string& path);
    // The controls of every settings page show the settings (sliders at the nearest position).
    void showSettings(const ViewSettings& view);
    static FileDialogRequest openViewDialogRequest();
    static FileDialogRequest saveViewDialogRequest();

    // "View" > "Legend", "Axes", "Title", "Arrow key": each item's check is the setting.
    void OnLegendToggle(wxCommandEvent& event) override;
    void OnAxesToggle(wxCommandEvent& event) override;
    void OnTitleToggle(wxCommandEvent& event) override;
    void OnArrowKeyToggle(wxCommandEvent& event) override;
    // "View" > "Set title…": asks for the title's text (empty, or only spaces: the dataset's
    // file name) and shows the title.
    void OnSetTitle(wxCommandEvent& event) override;
    // The Channel page's "Range" choice: "data" spans the channel's own values; "fixed" the
    // two fields, which the first time are filled with the channel's range.
    void OnRangeMode(wxCommandEvent& event) override;
    // Enter in a range field, or a range field losing the focus, applies the two fields.
    void OnRangeEntered(wxCommandEvent& event) override;
    void OnRangeFocusLost(wxFocusEvent& event) override;
    void OnReverse(wxCommandEvent& event) override;
    // "Particles" page: enable, count, speed, trail length, opacity and colour of the moving
    // particles. The canvas moves them at the display's pace while they are shown.
    void OnParticlesEnable(wxCommandEvent& event) override;
    void OnParticleCount(wxScrollEvent& event) override;
    void OnParticleSpeed(wxScrollEvent& event) override;
    void OnParticleTrail(wxScrollEvent& event) override;
    void OnParticleOpacity(wxScrollEvent& event) override;
    void OnParticleColour(wxCommandEvent& event) override;
    // The particle page's controls and value labels show the view's particles.
    void showParticles(const ViewParticles& particles);
    // The range controls show the view's range: the mode, and its values while fixed (empty
    // fields otherwise, so that "fixed" fills them again).
    void showRange(const ViewSettings& view);
    // When the scene could not read the range over all steps: says why (a stop in the status
    // bar, a failed read in an error) and shows the step's own range it fell back to.
    void reportRangeProblem();
    // How long a reading of every time step runs before its progress dialog shows.
    std::chrono::milliseconds stepProgressDelay{500};
    // The background of a range field whose text is no number, not finite, or not below the
    // maximum (above the minimum): the range in force stays until both are right.
    static wxColour invalidFieldColour();

    // "File" > "Export image": asks for an image file and writes the view to it (nothing
    // without a dataset).
    void OnExportImage(wxCommandEvent& event) override;
    // "File" > "Export animation…": asks for the series and the movie file, then writes it.
    // A dataset without a time dimension says so instead.
    void OnExportAnimation(wxCommandEvent& event) override;
    // Writes the series `time` of the dataset shown to the movie at path (.mp4, .webm, .gif),
    // each frame the canvas's picture at its size, with a progress dialog that can cancel; the
    // series is kept in the view. False (the reason logged in one line, a cancel in the status
    // bar) when nothing was written.
    bool exportAnimation(const std::string& path, const ViewTime& time);
    static FileDialogRequest exportAnimationDialogRequest();

    // "Transfer function" > "New": the edited function back to its two default points.
    void OnNewTransferFunction(wxCommandEvent& event) override;
    // "Transfer function" > "Load" and "Save": the edited channel's function from or to a .tf
    // file.
    void OnLoadTransferFunction(wxCommandEvent& event) override;
    void OnSaveTransferFunction(wxCommandEvent& event) override;

    // The Channel choice's entries for a dataset: "Velocity magnitude", then each channel's
    // name, with its units in parentheses when the file gives them ("msl (Pa)").
    static wxArrayString channelChoiceEntries(const FlowData& data);

    // The Time and Level controls for the dataset shown (disabled where it has none), and
    // the playback controls with the Time slider.
    void updatePlaneControls();

    // Playback through the times of the dataset shown (the view's series, at its frames per
    // second): each step is read, placed and painted before the next is waited for, so a slow
    // step lowers the rate and steps never queue up. Space on the canvas plays and pauses,
    // Left and Right step.
    void OnPlayPause(wxCommandEvent& event) override;
    void OnStepBack(wxCommandEvent& event) override;
    void OnStepForward(wxCommandEvent& event) override;
    void OnPlaybackFps(wxSpinEvent& event) override;
    void OnPlaybackLoop(wxCommandEvent& event) override;
    // Starts playing from the step shown; says so in the status bar where there is nothing
    // to play (no time dimension, a single time).
    void startPlayback();
    void stopPlayback();
    bool playing() const { return playbackStarted; }
    // Shows the step after (before) the one shown and pauses playback; false at the end of a
    // series that does not loop.
    bool stepPlayback(bool forward);

    // The dialog request of "File" > "Load".
    static FileDialogRequest datasetDialogRequest();
    // The dialog requests of "File" > "Export image" and "Transfer function" > "Load", "Save".
    static FileDialogRequest exportDialogRequest();
    static FileDialogRequest loadTransferFunctionDialogRequest();
    static FileDialogRequest saveTransferFunctionDialogRequest();

    FlowData* dataset = nullptr;  // owned; null until the first dataset is loaded
    // Runs the loads, with their progress in the status bar.
    std::unique_ptr<DatasetLoad> datasetLoad;
    // What the status bar says about the last streamline placement.
    wxString placementStatus;

private:
    // The readout of the point under the mouse, or the last placement over the margin.
    void OnCanvasPointer(wxMouseEvent& event);
    void OnCanvasLeave(wxMouseEvent& event);
    void OnIdleOpen(wxIdleEvent& event);
    void OnPlayTimer(wxTimerEvent& event);
    void OnCanvasKey(wxKeyEvent& event);
    // Whether the dataset shown has times to play through.
    bool canPlay() const;

    // One shot per step: started again once a step has been painted.
    wxTimer playTimer;
    bool playbackStarted = false;

    std::string pathAtStart;  // opened by OnIdleOpen after the first paint

    // "N streamlines, M points, T ms" for the set's lines and the time they took, after the
    // time shown; only the time when the lines are hidden (they were not placed). Writing the
    // status bar repaints the window at once: only call it when every window shows live data.
    void showPlacement(double milliseconds);
    // Step size, dsep and dtest in force (the set's, or before the first load the sliders'),
    // in their labels.
    void showStreamlineValues();
    // Makes the two range fields the fixed range when both are right; marks a wrong one.
    void applyRangeFields();
    // The colour dialog, opened at the RGB triple (0 .. 1), into it; false and nothing changed
    // on cancel.
    bool chooseColourInto(ViewColour& rgb);
};

}  // namespace Orv
