/*
 * Builds the main window and connects each of its controls to one of the frame's handler slots.
 * The constructor lays out two columns: on the left, the transfer-function box above a notebook of
 * five settings pages; on the right, the OpenGL canvas, which takes all extra width. Each page has
 * its own build method. These use the small factory helpers in the anonymous namespace to place
 * labels and controls in pairs in a two-column grid inside a titled box. buildMenus must run
 * before connectHandlers, which finds several menu items by their position. connectHandlers runs
 * last in the constructor, once every control pointer is set, and again from the destructor with
 * false to remove the same bindings.
 */
#include "render/OpenGL.h"

#include "app/MainFrame.h"

#include "app/TabRowWidth.h"

#include "app/GLCanvas.h"
#include "app/TFPanel.h"

#include <wx/settings.h>
#include <wx/sizer.h>
#include <wx/statbox.h>

#include <algorithm>

namespace Orv {

namespace {

// Gap in pixels around each grid cell, beside the transfer-function panel and on either side of
// the Play button.
constexpr int border = 5;

// RGBA with at least 8 bits per component, double buffered, 16-bit depth and 8 stencil bits,
// which clip the overlays to the domain. Where the display offers no such format the canvas
// takes the same list without the stencil.
const int canvasAttributes[] = {WX_GL_RGBA,         WX_GL_DOUBLEBUFFER, WX_GL_MIN_RED,   8,
                                WX_GL_MIN_GREEN,    8,                  WX_GL_MIN_BLUE,  8,
                                WX_GL_MIN_ALPHA,    8,                  WX_GL_DEPTH_SIZE, 16,
                                WX_GL_STENCIL_SIZE, 8,                  0};
// The same entries as canvasAttributes without the stencil pair; like that list it ends with the 0
// that wx reads as the end.
const int canvasAttributesWithoutStencil[] = {WX_GL_RGBA,      WX_GL_DOUBLEBUFFER, WX_GL_MIN_RED,   8,
                                              WX_GL_MIN_GREEN, 8,                  WX_GL_MIN_BLUE,  8,
                                              WX_GL_MIN_ALPHA, 8,                  WX_GL_DEPTH_SIZE, 16,
                                              0};

// Sliders whose effect follows the thumb hear all of these.
const wxEventTypeTag<wxScrollEvent>* const scrollEvents[] = {
    &wxEVT_SCROLL_TOP,      &wxEVT_SCROLL_BOTTOM,     &wxEVT_SCROLL_LINEUP,
    &wxEVT_SCROLL_LINEDOWN, &wxEVT_SCROLL_PAGEUP,     &wxEVT_SCROLL_PAGEDOWN,
    &wxEVT_SCROLL_THUMBTRACK, &wxEVT_SCROLL_THUMBRELEASE, &wxEVT_SCROLL_CHANGED};

// Binds or unbinds one handler with the same four arguments, so an Unbind matches its Bind
// exactly. The handler is a pointer to a virtual member, so a call through it runs an override in
// a derived class. wx checks at compile time that the event type tag fits the handler's event
// parameter.
template <typename Tag, typename Event>
void link(bool connect, wxEvtHandler* source, const Tag& type, void (MainFrame::*handler)(Event&),
          MainFrame* frame, int id = wxID_ANY)
{
    if (connect)
        source->Bind(type, handler, frame, id);
    else
        source->Unbind(type, handler, frame, id);
}

void linkScroll(bool connect, wxSlider* slider, void (MainFrame::*handler)(wxScrollEvent&),
                MainFrame* frame)
{
    // The handler gets every type in scrollEvents. It therefore runs for each thumb movement while
    // dragging, for keyboard and page steps, and again when the scroll action ends.
    for (const auto* type : scrollEvents)
        link(connect, slider, *type, handler, frame);
}

// A page's settings box: a vertical static box sizer holding a two-column grid of equal cells.
// The grid's rows are left open; with a fixed row count wx refuses the items beyond it.
wxGridSizer* addBox(wxPanel* page, wxSizer* pageSizer, const wxString& title)
{
    // The static box is a child of the page, as the controls placed in the grid are.
    auto* box = new wxStaticBoxSizer(
        new wxStaticBox(page, wxID_ANY, title, wxDefaultPosition, wxDefaultSize, 0, "groupBox"),
        wxVERTICAL);
    auto* grid = new wxGridSizer(0, 2, 0, 0);
    // Proportion 1 with wxEXPAND lets the grid fill the box. In the custom page's vertical box
    // sizer, the same flags on the box split the page height evenly between its two boxes.
    box->Add(grid, 1, wxEXPAND, 0);
    pageSizer->Add(box, 1, wxEXPAND, 0);
    return grid;
}

// The outer sizer of most pages. No row or column is made growable and the grow mode is
// "specified", so cells keep their natural size; only the settings box is added, in the first
// cell.
wxFlexGridSizer* pageGrid()
{
    auto* sizer = new wxFlexGridSizer(2, 2, 0, 0);
    sizer->SetFlexibleDirection(wxBOTH);
    sizer->SetNonFlexibleGrowMode(wxFLEX_GROWMODE_SPECIFIED);
    return sizer;
}

// The page's parent must be the notebook, because finishPage adds it there with AddPage.
// wxTAB_TRAVERSAL lets Tab move between the page's controls.
wxPanel* newPage(wxNotebook* notebook)
{
    return new wxPanel(notebook, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL,
                       "panel");
}

// Layout and Fit run before AddPage, so the page reaches the notebook already at the minimum size
// its sizer needs. Only the channel page passes selected as true, which makes it the page shown at
// start.
void finishPage(wxNotebook* notebook, wxPanel* page, wxSizer* sizer, const wxString& title,
                bool selected)
{
    page->SetSizer(sizer);
    page->Layout();
    sizer->Fit(page);
    notebook->AddPage(page, title, selected);
}

// Proportion 0 and wxALL: the control keeps its best size, with border pixels on every side.
void addCell(wxGridSizer* grid, wxWindow* control)
{
    grid->Add(control, 0, wxALL, border);
}

// An empty stretching cell that fills the right column, so the next label starts a new row in the
// left column. Every build method adds cells in pairs, because an odd count would shift each later
// label into the control column.
void addSpacer(wxGridSizer* grid)
{
    grid->Add(0, 0, 1, wxEXPAND, border);
}

wxStaticText* newLabel(wxPanel* page, const wxString& text)
{
    auto* label =
        new wxStaticText(page, wxID_ANY, text, wxDefaultPosition, wxDefaultSize, 0, "staticText");
    // -1 turns wrapping off, so a label stays on one line.
    label->Wrap(-1);
    return label;
}

// Gives a value label the width of its widest text for values up to largest: every digit
// in every place of a number as long as largest (fonts need not give digits one width).
void reserveValueRoom(wxStaticText* label, const char* format, double largest)
{
    // The label's text is saved here and put back once every digit has been measured.
    const wxString plain = label->GetLabel();
    // places counts the digits before the point. For example, largest 25 gives 2: 25 ≥ 10 adds one
    // place, then 2.5 stops the loop. Any largest below 10, negative values included, keeps 1.
    int places = 1;
    for (double rest = largest; rest >= 10.0; rest /= 10.0)
        ++places;
    int width = 0;
    for (int digit = 0; digit <= 9; ++digit) {
        // digit repeated in every place before the point and in both after it: 88.88
        double value = 0.0;
        for (int i = 0; i < places; ++i)
            value = value * 10.0 + digit;
        // For digit 8 and two places, value is 88 and 88 + 0.88 prints as 88.88, so "Separation
        // (dsep: %.2f)" is measured as "Separation (dsep: 88.88)". Digit 0 measures 0.00.
        label->SetLabel(wxString::Format(format, value + digit * 0.11));
        width = std::max(width, label->GetBestSize().x);
    }
    label->SetLabel(plain);
    // The minimum width becomes the widest of the ten measured texts; -1 leaves the height to the
    // label's own best size.
    label->SetMinSize(wxSize(width, -1));
}

// Range 0 to 100; value is the starting thumb position.
wxSlider* newSlider(wxPanel* page, int value)
{
    return new wxSlider(page, wxID_ANY, value, 0, 100, wxDefaultPosition, wxDefaultSize,
                        wxSL_HORIZONTAL, wxDefaultValidator, "slider");
}

wxCheckBox* newCheck(wxPanel* page, const wxString& text)
{
    auto* check = new wxCheckBox(page, wxID_ANY, text, wxDefaultPosition, wxDefaultSize, 0,
                                 wxDefaultValidator, "check");
    // Every check box built here starts unchecked.
    check->SetValue(false);
    return check;
}

wxButton* newButton(wxPanel* page, const wxString& text)
{
    return new wxButton(page, wxID_ANY, text, wxDefaultPosition, wxDefaultSize, 0,
                        wxDefaultValidator, "button");
}

wxChoice* newChoice(wxPanel* page, const wxArrayString& items)
{
    return new wxChoice(page, wxID_ANY, wxDefaultPosition, wxDefaultSize, items, 0,
                        wxDefaultValidator, "choice");
}

// Items passed enabled as false start greyed out.
wxMenuItem* appendItem(wxMenu* menu, const wxString& text, bool enabled,
                       wxItemKind kind = wxITEM_NORMAL)
{
    // wxID_ANY makes wx assign a fresh id to the item. connectHandlers reads that id back from the
    // item, or finds the item by its position in the menu, to bind its handler.
    auto* item = menu->Append(new wxMenuItem(menu, wxID_ANY, text, wxEmptyString, kind));
    if (!enabled)
        item->Enable(false);
    return item;
}

}  // namespace

MainFrame::MainFrame(const wxString& title, const wxSize& size)
    : wxFrame(nullptr, wxID_ANY, title, wxDefaultPosition, size, wxDEFAULT_FRAME_STYLE, "frame")
{
    // The frame cannot be made smaller than 640 x 480 pixels.
    SetSizeHints(wxSize(640, 480), wxDefaultSize);
    SetBackgroundColour(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE));
    statusBar = CreateStatusBar(1, wxST_SIZEGRIP, wxID_ANY, "status_line");
    // Menus come first: connectHandlers, run at the end, looks up their items, and SetMenuBar
    // changes the client area the sizers lay out.
    buildMenus();

    // One row and two columns. Only column 1, the canvas, is growable, so resizing the frame
    // changes the canvas width while the left column keeps its natural width.
    auto* topSizer = new wxFlexGridSizer(1, 2, 0, 0);
    topSizer->AddGrowableCol(1);
    topSizer->AddGrowableRow(0);
    topSizer->SetFlexibleDirection(wxBOTH);
    topSizer->SetNonFlexibleGrowMode(wxFLEX_GROWMODE_SPECIFIED);

    // Row 0 holds the transfer-function box and row 1 the notebook. Only row 1 is growable, so
    // extra height goes to the notebook.
    auto* leftColumn = new wxFlexGridSizer(2, 1, 0, 0);
    leftColumn->AddGrowableCol(0);
    leftColumn->AddGrowableRow(1);
    leftColumn->SetFlexibleDirection(wxBOTH);
    leftColumn->SetNonFlexibleGrowMode(wxFLEX_GROWMODE_SPECIFIED);

    auto* tfBox = new wxStaticBoxSizer(new wxStaticBox(this, wxID_ANY, "Transfer Function",
                                                       wxDefaultPosition, wxDefaultSize, 0,
                                                       "groupBox"),
                                       wxVERTICAL);
    tfBox->SetMinSize(wxSize(360, 170));
    // The panel's parent is the frame, and tfBox places it with a border-pixel gap and no
    // stretching.
    tfPanel = new TFPanel(this);
    tfBox->Add(tfPanel, 0, wxALL, border);
    leftColumn->Add(tfBox, 1, wxEXPAND | wxALL, border);

    notebook = new wxNotebook(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxNB_FIXEDWIDTH,
                              "notebook");
    // Pages are built in tab order. Each build method adds its page to the notebook, so they run
    // after the notebook exists and before its width is measured.
    buildChannelPage();
    buildArrowsPage();
    buildStreamlinesPage();
    buildCustomPage();
    buildParticlesPage();
    // Every tab readable at once, without the notebook's scroll arrows.
    notebook->SetMinSize(
        wxSize(std::max(tabRowWidth(*notebook), notebook->GetBestSize().x), wxDefaultCoord));
    leftColumn->Add(notebook, 1, wxEXPAND, 0);
    topSizer->Add(leftColumn, 1, wxEXPAND, 0);

    // Either attribute list is accepted by the canvas constructor; the first is used whenever the
    // display supports it.
    canvas = new GLCanvas(this, wxGLCanvas::IsDisplaySupported(canvasAttributes)
                                    ? canvasAttributes
                                    : canvasAttributesWithoutStencil);
    // The growable column and row, not this proportion, give the canvas its extra room; wxEXPAND
    // lets it fill the cell.
    topSizer->Add(canvas, 0, wxEXPAND, 0);

    SetSizer(topSizer);
    Layout();
    // Layout runs once every child is placed; Centre then puts the frame in the middle of the
    // screen on both axes.
    Centre(wxBOTH);

    // Binding comes last, since connectHandlers dereferences every control and menu item pointer
    // built above.
    connectHandlers(true);
}

MainFrame::~MainFrame()
{
    // The menus and child windows are destroyed later, by the wxFrame destructor, so they are
    // still alive for the unbinding here.
    connectHandlers(false);
}

void MainFrame::buildMenus()
{
    // Items are appended in the order connectHandlers expects: it finds Load, Export image, Quit,
    // Open view and Save view in the File menu at positions 0 to 4, and New, Load and Save in the
    // Transfer function menu at 0 to 2.
    menuBar = new wxMenuBar(0);
    // Alt+F, Alt+T and Alt+V open the menus; the three frequent commands have shortcuts.
    fileMenu = new wxMenu(0);
    appendItem(fileMenu, "&Load\tCtrl+O", true);
    appendItem(fileMenu, "&Export image\tCtrl+E", false);
    appendItem(fileMenu, "&Quit\tCtrl+Q", true);
    // After "Quit": the first three items keep the places scripts and tests know them by.
    appendItem(fileMenu, wxString::FromUTF8("&Open view\u2026\tCtrl+Shift+O"), true);
    appendItem(fileMenu, wxString::FromUTF8("&Save view\u2026\tCtrl+S"), false);
    // This item is kept as a pointer, so its binding does not depend on its position.
    exportAnimationItem =
        appendItem(fileMenu, wxString::FromUTF8("Export &animation\u2026"), false);
    menuBar->Append(fileMenu, "&File");
    tfMenu = new wxMenu(0);
    appendItem(tfMenu, "&New", false);
    appendItem(tfMenu, "&Load", false);
    appendItem(tfMenu, "&Save", false);
    menuBar->Append(tfMenu, "&Transfer function");
    viewMenu = new wxMenu(0);
    // The four View items are check items; their handlers receive the toggles.
    legendItem = appendItem(viewMenu, "&Legend", false, wxITEM_CHECK);
    axesItem = appendItem(viewMenu, "&Axes", false, wxITEM_CHECK);
    titleItem = appendItem(viewMenu, "&Title", false, wxITEM_CHECK);
    arrowKeyItem = appendItem(viewMenu, "Arrow &key", false, wxITEM_CHECK);
    viewMenu->AppendSeparator();
    setTitleItem = appendItem(viewMenu, wxString::FromUTF8("&Set title\u2026"), false);
    menuBar->Append(viewMenu, "&View");
    SetMenuBar(menuBar);
}

void MainFrame::buildChannelPage()
{
    channelPage = newPage(notebook);
    auto* sizer = pageGrid();
    auto* grid = addBox(channelPage, sizer, "Settings");
    channelLabel = newLabel(channelPage, "Channel");
    addCell(grid, channelLabel);
    // The choice starts empty and is measured against longChannelName instead of its items.
    channelChoice = newChoice(channelPage, wxArrayString());
    // Room to read a long channel name in full: it is filled only when a dataset is loaded.
    channelChoice->SetMinSize(wxSize(
        channelChoice->GetSizeFromTextSize(channelChoice->GetTextExtent(longChannelName).x).x,
        wxDefaultCoord));
    addCell(grid, channelChoice);
    // The plane and range controls share this page's grid and add an even number of cells each (8
    // and 6), so the No data colour label still lands in the left column.
    buildPlaneControls(channelPage, grid);
    buildRangeControls(channelPage, grid);
    noDataColourLabel = newLabel(channelPage, "No data colour");
    addCell(grid, noDataColourLabel);
    noDataColourButton = newButton(channelPage, "choose color");
    addCell(grid, noDataColourButton);
    finishPage(notebook, channelPage, sizer, "Channel", true);
}

void MainFrame::buildPlaneControls(wxPanel* page, wxGridSizer* grid)
{
    // The label reads "Time: <date>" once a dataset with times is shown; wide enough for it.
    timeLabel = newLabel(page, "Time");
    // The width is the pixel extent of that sample text, so the label keeps its size when a date
    // is shown. A height of -1 leaves the height as it was.
    timeLabel->SetMinSize(wxSize(timeLabel->GetTextExtent("Time: 0000-00-00 00:00").GetWidth(), -1));
    addCell(grid, timeLabel);
    // Range 0 to 1, disabled until a dataset with times is loaded.
    timeSlider = new wxSlider(page, wxID_ANY, 0, 0, 1, wxDefaultPosition, wxDefaultSize,
                              wxSL_HORIZONTAL, wxDefaultValidator, "timeSlider");
    timeSlider->Enable(false);
    addCell(grid, timeSlider);
    buildPlaybackControls(page, grid);
    levelLabel = newLabel(page, "Level");
    addCell(grid, levelLabel);
    levelChoice = newChoice(page, wxArrayString());
    levelChoice->Enable(false);
    addCell(grid, levelChoice);
}

void MainFrame::buildPlaybackControls(wxPanel* page, wxGridSizer* grid)
{
    playbackLabel = newLabel(page, "Playback");
    addCell(grid, playbackLabel);
    // The three playback buttons are built disabled, with wxBU_EXACTFIT so each is only as wide as
    // its label.
    auto newSmallButton = [page](const wxString& text, const wxString& tip) {
        auto* button = new wxButton(page, wxID_ANY, text, wxDefaultPosition, wxDefaultSize,
                                    wxBU_EXACTFIT, wxDefaultValidator, "button");
        button->SetToolTip(tip);
        button->Enable(false);
        return button;
    };
    stepBackButton = newSmallButton(wxString::FromUTF8("\u25C0"), "Step back (Left)");
    // Wide enough for either of its labels.
    playButton = newSmallButton("Pause", "Play or pause (Space)");
    // The best size is taken while the button reads "Pause" and kept as its minimum; the label
    // then switches to "Play".
    playButton->SetMinSize(playButton->GetBestSize());
    playButton->SetLabel("Play");
    stepForwardButton = newSmallButton(wxString::FromUTF8("\u25B6"), "Step forward (Right)");
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    buttons->Add(stepBackButton, 0, wxALIGN_CENTER_VERTICAL, 0);
    buttons->Add(playButton, 0, wxALIGN_CENTER_VERTICAL | wxLEFT | wxRIGHT, border);
    buttons->Add(stepForwardButton, 0, wxALIGN_CENTER_VERTICAL, 0);
    // The three buttons in their own horizontal sizer take up a single grid cell, the one beside
    // the Playback label.
    grid->Add(buttons, 0, wxALL, border);

    // Accepts 1 to 30 frames per second, starting at 10.
    fpsSpin = new wxSpinCtrl(page, wxID_ANY, "10", wxDefaultPosition, wxDefaultSize,
                             wxSP_ARROW_KEYS, 1, 30, 10, "fpsSpin");
    fpsSpin->Enable(false);
    auto* rate = new wxBoxSizer(wxHORIZONTAL);
    rate->Add(fpsSpin, 0, wxALIGN_CENTER_VERTICAL, 0);
    rate->Add(newLabel(page, "frames/s"), 0, wxALIGN_CENTER_VERTICAL | wxLEFT, border);
    // The spin control and its "frames/s" text share one cell, the left one of a row, with the
    // Loop check box to its right.
    grid->Add(rate, 0, wxALL, border);
    loopCheck = newCheck(page, "Loop");
    loopCheck->Enable(false);
    addCell(grid, loopCheck);
}

void MainFrame::buildRangeControls(wxPanel* page, wxGridSizer* grid)
{
    rangeLabel = newLabel(page, "Range");
    addCell(grid, rangeLabel);
    wxArrayString modes;
    modes.Add("data");
    modes.Add("fixed");
    modes.Add("all steps");
    rangeChoice = newChoice(page, modes);
    // Index 0 is "data".
    rangeChoice->SetSelection(0);
    addCell(grid, rangeChoice);
    // Enter applies a field at once; leaving it applies it too (see OnRangeFocusLost).
    auto newField = [page](const wxString& hint) {
        auto* field = new wxTextCtrl(page, wxID_ANY, wxEmptyString, wxDefaultPosition,
                                     wxDefaultSize, wxTE_PROCESS_ENTER, wxDefaultValidator,
                                     "textCtrl");
        field->SetHint(hint);
        // Room for a float's shortest text, "-1.2345678e-12"; GTK's own default is wider
        // than a grid cell needs.
        field->SetMinSize(
            wxSize(field->GetSizeFromTextSize(field->GetTextExtent("-1.2345678e-12").x).x,
                   wxDefaultCoord));
        // Both range fields start disabled.
        field->Enable(false);
        return field;
    };
    rangeMinText = newField("min");
    addCell(grid, rangeMinText);
    rangeMaxText = newField("max");
    addCell(grid, rangeMaxText);
    reverseCheck = newCheck(page, "Reverse");
    addCell(grid, reverseCheck);
    // Pads the Reverse row so the next label starts in the left column.
    addSpacer(grid);
}

void MainFrame::buildArrowsPage()
{
    arrowsPage = newPage(notebook);
    auto* sizer = pageGrid();
    auto* grid = addBox(arrowsPage, sizer, "Settings");
    arrowsEnableCheck = newCheck(arrowsPage, "Enable");
    addCell(grid, arrowsEnableCheck);
    // Keeps the Enable row to a single check box, so the Opacity label starts a new row.
    addSpacer(grid);
    arrowOpacityLabel = newLabel(arrowsPage, "Opacity");
    addCell(grid, arrowOpacityLabel);
    arrowOpacitySlider = newSlider(arrowsPage, 100);
    addCell(grid, arrowOpacitySlider);
    arrowDensityLabel = newLabel(arrowsPage, "Density");
    addCell(grid, arrowDensityLabel);
    arrowDensitySlider = newSlider(arrowsPage, 100);
    addCell(grid, arrowDensitySlider);
    arrowSizeLabel = newLabel(arrowsPage, "Size");
    addCell(grid, arrowSizeLabel);
    arrowSizeSlider = newSlider(arrowsPage, 100);
    addCell(grid, arrowSizeSlider);
    arrowMagnitudeLabel = newLabel(arrowsPage, "Magnitude factor");
    addCell(grid, arrowMagnitudeLabel);
    arrowMagnitudeSlider = newSlider(arrowsPage, 100);
    addCell(grid, arrowMagnitudeSlider);
    arrowColourLabel = newLabel(arrowsPage, "Color");
    addCell(grid, arrowColourLabel);
    arrowColourButton = newButton(arrowsPage, "choose color");
    addCell(grid, arrowColourButton);
    finishPage(notebook, arrowsPage, sizer, "Arrows", false);
}

void MainFrame::buildStreamlinesPage()
{
    streamlinesPage = newPage(notebook);
    auto* sizer = pageGrid();
    auto* grid = addBox(streamlinesPage, sizer, "Settings");
    streamlinesEnableCheck = newCheck(streamlinesPage, "Enable");
    addCell(grid, streamlinesEnableCheck);
    addSpacer(grid);
    interpolationLabel = newLabel(streamlinesPage, "Interpolation");
    addCell(grid, interpolationLabel);
    wxArrayString methods;
    methods.Add("Euler");
    methods.Add("Runge Kutta");
    interpolationChoice = newChoice(streamlinesPage, methods);
    interpolationChoice->SetSelection(0);
    addCell(grid, interpolationChoice);
    stepSizeLabel = newLabel(streamlinesPage, "Stepsize");
    // The label is sized for the format with largestStepSize = 10: places becomes 2, so the widest
    // candidate is "Stepsize (99.99)" or another two-digit text.
    reserveValueRoom(stepSizeLabel, stepSizeFormat, largestStepSize);
    addCell(grid, stepSizeLabel);
    stepSizeSlider = newSlider(streamlinesPage, 10);
    addCell(grid, stepSizeSlider);
    streamlineOpacityLabel = newLabel(streamlinesPage, "Opacity");
    addCell(grid, streamlineOpacityLabel);
    streamlineOpacitySlider = newSlider(streamlinesPage, 100);
    addCell(grid, streamlineOpacitySlider);
    separationLabel = newLabel(streamlinesPage, "Separation (dsep)");
    reserveValueRoom(separationLabel, separationFormat, largestSeparation);
    addCell(grid, separationLabel);
    separationSlider = newSlider(streamlinesPage, 50);
    addCell(grid, separationSlider);
    distanceLabel = newLabel(streamlinesPage, "Distance (dtest)");
    reserveValueRoom(distanceLabel, distanceFormat, largestDistance);
    addCell(grid, distanceLabel);
    distanceSlider = newSlider(streamlinesPage, 80);
    addCell(grid, distanceSlider);
    lineWidthLabel = newLabel(streamlinesPage, "Line width");
    addCell(grid, lineWidthLabel);
    lineWidthSlider = newSlider(streamlinesPage, 20);
    addCell(grid, lineWidthSlider);
    streamlineColourLabel = newLabel(streamlinesPage, "Color");
    addCell(grid, streamlineColourLabel);
    streamlineColourButton = newButton(streamlinesPage, "choose color");
    addCell(grid, streamlineColourButton);
    // The seventeenth cell, so Tapering sits alone in the left column of the last row.
    taperingCheck = newCheck(streamlinesPage, "Tapering");
    addCell(grid, taperingCheck);
    finishPage(notebook, streamlinesPage, sizer, "Streamlines", false);
}

void MainFrame::buildCustomPage()
{
    customPage = newPage(notebook);
    // A plain vertical box sizer: the Settings box and the Streamlines box stack and share the
    // page height evenly.
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    auto* settings = addBox(customPage, sizer, "Settings");
    customEnableCheck = newCheck(customPage, "Enable");
    addCell(settings, customEnableCheck);
    addSpacer(settings);
    drawStreamlineLabel = newLabel(customPage, "Draw Streamline");
    addCell(settings, drawStreamlineLabel);
    activateButton = newButton(customPage, "activate");
    addCell(settings, activateButton);
    customOpacityLabel = newLabel(customPage, "Opacity");
    addCell(settings, customOpacityLabel);
    customOpacitySlider = newSlider(customPage, 100);
    addCell(settings, customOpacitySlider);
    customLineWidthLabel = newLabel(customPage, "Line Width");
    addCell(settings, customLineWidthLabel);
    customLineWidthSlider = newSlider(customPage, 100);
    addCell(settings, customLineWidthSlider);
    customColourLabel = newLabel(customPage, "Color");
    addCell(settings, customColourLabel);
    customColourButton = newButton(customPage, "choose color");
    addCell(settings, customColourButton);

    auto* lines = addBox(customPage, sizer, "Streamlines");
    // wxLB_EXTENDED allows selecting several entries at once, with Shift for ranges and Ctrl for
    // single items.
    customList = new wxListBox(customPage, wxID_ANY, wxDefaultPosition, wxDefaultSize, 0, nullptr,
                               wxLB_EXTENDED | wxLB_ALWAYS_SB | wxALWAYS_SHOW_SB,
                               wxDefaultValidator, "listBox");
    // At its best size an empty list is 42 x 63 pixels, too small for GTK to fit the scroll
    // bar that is always shown (it complains on every start) and too narrow to read an entry.
    customList->SetMinSize(wxSize(120, 100));
    // The list and the delete button form one row of the Streamlines grid.
    addCell(lines, customList);
    deleteButton = newButton(customPage, "delete");
    addCell(lines, deleteButton);
    finishPage(notebook, customPage, sizer, "Custom Streamline", false);
}

void MainFrame::buildParticlesPage()
{
    particlesPage = newPage(notebook);
    auto* sizer = pageGrid();
    auto* grid = addBox(particlesPage, sizer, "Settings");
    particlesEnableCheck = newCheck(particlesPage, "Enable");
    addCell(grid, particlesEnableCheck);
    addSpacer(grid);
    // Captures this to reach particlesPage. Unlike newSlider, it takes the slider's range as
    // parameters.
    auto slider = [this](int value, int low, int high) {
        return new wxSlider(particlesPage, wxID_ANY, value, low, high, wxDefaultPosition,
                            wxDefaultSize, wxSL_HORIZONTAL, wxDefaultValidator, "slider");
    };
    particleCountLabel = newLabel(particlesPage, "Count");
    // 20000 is the largest count: the slider maximum of 200 times particlesPerCountStep, 100.
    // places becomes 5.
    reserveValueRoom(particleCountLabel, "Count (%.0f)", 20000.0);
    addCell(grid, particleCountLabel);
    particleCountSlider = slider(50, 1, 200);
    addCell(grid, particleCountSlider);
    particleSpeedLabel = newLabel(particlesPage, "Speed");
    // 10.0 is the speed slider's maximum of 100 read in tenths.
    reserveValueRoom(particleSpeedLabel, particleSpeedFormat, 10.0);
    addCell(grid, particleSpeedLabel);
    particleSpeedSlider = slider(10, 0, 100);
    addCell(grid, particleSpeedSlider);
    particleTrailLabel = newLabel(particlesPage, "Trail length");
    // 60 is the trail slider's maximum.
    reserveValueRoom(particleTrailLabel, "Trail length (%.0f)", 60.0);
    addCell(grid, particleTrailLabel);
    particleTrailSlider = slider(12, 2, 60);
    addCell(grid, particleTrailSlider);
    particleOpacityLabel = newLabel(particlesPage, "Opacity");
    addCell(grid, particleOpacityLabel);
    particleOpacitySlider = newSlider(particlesPage, 100);
    addCell(grid, particleOpacitySlider);
    particleColourLabel = newLabel(particlesPage, "Color");
    addCell(grid, particleColourLabel);
    particleColourButton = newButton(particlesPage, "choose color");
    addCell(grid, particleColourButton);
    finishPage(notebook, particlesPage, sizer, "Particles", false);
}

void MainFrame::connectHandlers(bool connect)
{
    // Each Unbind must repeat its Bind's event type, handler, handler object and id, or it removes
    // nothing. One table driven by connect keeps each pair identical.
    link(connect, this, wxEVT_CLOSE_WINDOW, &MainFrame::OnCloseFrame, this);
    // Menu events are matched by item id on the frame.
    link(connect, this, wxEVT_MENU, &MainFrame::OnLoadDataset, this,
         fileMenu->FindItemByPosition(0)->GetId());
    link(connect, this, wxEVT_MENU, &MainFrame::OnExportImage, this,
         fileMenu->FindItemByPosition(1)->GetId());
    link(connect, this, wxEVT_MENU, &MainFrame::OnQuit, this,
         fileMenu->FindItemByPosition(2)->GetId());
    link(connect, this, wxEVT_MENU, &MainFrame::OnOpenView, this,
         fileMenu->FindItemByPosition(3)->GetId());
    link(connect, this, wxEVT_MENU, &MainFrame::OnSaveView, this,
         fileMenu->FindItemByPosition(4)->GetId());
    link(connect, this, wxEVT_MENU, &MainFrame::OnExportAnimation, this,
         exportAnimationItem->GetId());
    link(connect, this, wxEVT_MENU, &MainFrame::OnNewTransferFunction, this,
         tfMenu->FindItemByPosition(0)->GetId());
    link(connect, this, wxEVT_MENU, &MainFrame::OnLoadTransferFunction, this,
         tfMenu->FindItemByPosition(1)->GetId());
    link(connect, this, wxEVT_MENU, &MainFrame::OnSaveTransferFunction, this,
         tfMenu->FindItemByPosition(2)->GetId());
    // Bound on the control itself, with wxID_ANY, like every control binding below.
    link(connect, notebook, wxEVT_NOTEBOOK_PAGE_CHANGED, &MainFrame::OnPageChanged, this);
    link(connect, channelChoice, wxEVT_CHOICE, &MainFrame::OnChannelSelected, this);
    link(connect, arrowsEnableCheck, wxEVT_CHECKBOX, &MainFrame::OnArrowsEnable, this);
    // linkScroll binds the handler to all nine scroll types.
    linkScroll(connect, arrowOpacitySlider, &MainFrame::OnArrowOpacity, this);
    linkScroll(connect, arrowDensitySlider, &MainFrame::OnArrowDensity, this);
    linkScroll(connect, arrowSizeSlider, &MainFrame::OnArrowSize, this);
    linkScroll(connect, arrowMagnitudeSlider, &MainFrame::OnArrowMagnitude, this);
    link(connect, arrowColourButton, wxEVT_BUTTON, &MainFrame::OnArrowColour, this);
    link(connect, streamlinesEnableCheck, wxEVT_CHECKBOX, &MainFrame::OnStreamlinesEnable, this);
    link(connect, interpolationChoice, wxEVT_CHOICE, &MainFrame::OnInterpolation, this);
    // These three recompute the streamlines: once per finished scroll action, not per step.
    link(connect, stepSizeSlider, wxEVT_SCROLL_CHANGED, &MainFrame::OnStepSize, this);
    linkScroll(connect, streamlineOpacitySlider, &MainFrame::OnStreamlineOpacity, this);
    link(connect, separationSlider, wxEVT_SCROLL_CHANGED, &MainFrame::OnSeparation, this);
    link(connect, distanceSlider, wxEVT_SCROLL_CHANGED, &MainFrame::OnDistance, this);
    linkScroll(connect, lineWidthSlider, &MainFrame::OnLineWidth, this);
    link(connect, streamlineColourButton, wxEVT_BUTTON, &MainFrame::OnStreamlineColour, this);
    link(connect, taperingCheck, wxEVT_CHECKBOX, &MainFrame::OnTapering, this);
    link(connect, customEnableCheck, wxEVT_CHECKBOX, &MainFrame::OnCustomEnable, this);
    link(connect, activateButton, wxEVT_BUTTON, &MainFrame::OnCustomActivate, this);
    linkScroll(connect, customOpacitySlider, &MainFrame::OnCustomOpacity, this);
    linkScroll(connect, customLineWidthSlider, &MainFrame::OnCustomLineWidth, this);
    link(connect, customColourButton, wxEVT_BUTTON, &MainFrame::OnCustomColour, this);
    link(connect, customList, wxEVT_LISTBOX, &MainFrame::OnCustomListSelect, this);
    link(connect, deleteButton, wxEVT_BUTTON, &MainFrame::OnCustomDelete, this);
    // The Time slider follows the thumb, like the opacity sliders.
    linkScroll(connect, timeSlider, &MainFrame::OnTimeSlider, this);
    link(connect, levelChoice, wxEVT_CHOICE, &MainFrame::OnLevelSelected, this);
    // The canvas's own size handling runs after this one, which skips.
    link(connect, canvas, wxEVT_SIZE, &MainFrame::OnCanvasSize, this);
    link(connect, noDataColourButton, wxEVT_BUTTON, &MainFrame::OnNoDataColour, this);
    // The View check items are matched by their stored pointers' ids.
    link(connect, this, wxEVT_MENU, &MainFrame::OnLegendToggle, this, legendItem->GetId());
    link(connect, this, wxEVT_MENU, &MainFrame::OnAxesToggle, this, axesItem->GetId());
    link(connect, this, wxEVT_MENU, &MainFrame::OnTitleToggle, this, titleItem->GetId());
    link(connect, this, wxEVT_MENU, &MainFrame::OnArrowKeyToggle, this, arrowKeyItem->GetId());
    link(connect, this, wxEVT_MENU, &MainFrame::OnSetTitle, this, setTitleItem->GetId());
    link(connect, rangeChoice, wxEVT_CHOICE, &MainFrame::OnRangeMode, this);
    // The min and max fields share both handlers; a handler can tell them apart by the event's
    // source.
    for (wxTextCtrl* field : {rangeMinText, rangeMaxText}) {
        link(connect, field, wxEVT_TEXT_ENTER, &MainFrame::OnRangeEntered, this);
        // Focus events are not command events and do not travel up to the frame, so they have to
        // be bound on each field.
        link(connect, field, wxEVT_KILL_FOCUS, &MainFrame::OnRangeFocusLost, this);
    }
    link(connect, reverseCheck, wxEVT_CHECKBOX, &MainFrame::OnReverse, this);
    link(connect, playButton, wxEVT_BUTTON, &MainFrame::OnPlayPause, this);
    link(connect, stepBackButton, wxEVT_BUTTON, &MainFrame::OnStepBack, this);
    link(connect, stepForwardButton, wxEVT_BUTTON, &MainFrame::OnStepForward, this);
    // wxEVT_SPINCTRL fires when the spin control's value changes.
    link(connect, fpsSpin, wxEVT_SPINCTRL, &MainFrame::OnPlaybackFps, this);
    link(connect, loopCheck, wxEVT_CHECKBOX, &MainFrame::OnPlaybackLoop, this);
    link(connect, particlesEnableCheck, wxEVT_CHECKBOX, &MainFrame::OnParticlesEnable, this);
    linkScroll(connect, particleCountSlider, &MainFrame::OnParticleCount, this);
    linkScroll(connect, particleSpeedSlider, &MainFrame::OnParticleSpeed, this);
    linkScroll(connect, particleTrailSlider, &MainFrame::OnParticleTrail, this);
    linkScroll(connect, particleOpacitySlider, &MainFrame::OnParticleOpacity, this);
    link(connect, particleColourButton, wxEVT_BUTTON, &MainFrame::OnParticleColour, this);
}

}  // namespace Orv
