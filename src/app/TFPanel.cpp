#include "render/OpenGL.h"

#include "app/TFPanel.h"

#include "app/ColourDialog.h"

#include "flow/FlowData.h"
#include "tf/TFFile.h"
#include "tf/TransferFunction.h"

#include <wx/dcbuffer.h>
#include <wx/dcmemory.h>
#include <wx/image.h>
#include <wx/log.h>

#include <algorithm>
#include <cmath>
#include <iostream>

namespace Orv {

namespace {

// Where a point is drawn: a point a file placed right of the area sits on its right edge.
int drawnX(const TFPoint& p)
{
    return std::min(p.x, static_cast<int32_t>(TFPanel::areaWidth));
}

void clearToWhite(wxBitmap& bitmap)
{
    wxMemoryDC dc(bitmap);
    dc.SetBackground(*wxWHITE_BRUSH);
    dc.SetBackgroundMode(wxSOLID);
    dc.Clear();
}

// A colour component as an 8-bit value. Components outside 0 … 1 (possible from a .tf file)
// are clamped first; a NaN counts as 0.
unsigned char toByte(float component)
{
    if (!(component > 0.0f))
        return 0;
    if (component >= 1.0f)
        return 255;
    return static_cast<unsigned char>(component * 255.0f);
}

wxColour pointColour(const TFPoint& p)
{
    return wxColour(toByte(p.r), toByte(p.g), toByte(p.b), 255);
}

// The table entry a colour-bar column shows.
size_t barEntry(int x)
{
    return static_cast<size_t>(static_cast<double>(x) * 4095.0 / TFPanel::areaWidth);
}

// The editor's opacity of a height: 1 - y / 150, in double, stored as float.
float opacityAt(int y)
{
    return static_cast<float>(1.0 - static_cast<double>(y) / TFPanel::areaHeight);
}

} // namespace

wxColour nearestColour(float r, float g, float b)
{
    // Rounded, not truncated: byte / 255 in float times 255 may fall just short of byte.
    auto byte = [](float v) {
        const float clamped = v > 0.0f ? std::min(v, 1.0f) : 0.0f;
        return static_cast<unsigned char>(std::lround(clamped * 255.0f));
    };
    return wxColour(byte(r), byte(g), byte(b));
}

TFPanel::TFPanel(wxWindow* parent)
    : wxPanel(parent, wxID_ANY, wxPoint(0, 0), wxSize(370, 170), wxTAB_TRAVERSAL | wxNO_BORDER,
              "panel")
{
    Bind(wxEVT_PAINT, &TFPanel::OnPaint, this);
    Bind(wxEVT_LEFT_DOWN, &TFPanel::OnLeftDown, this);
    Bind(wxEVT_RIGHT_DOWN, &TFPanel::OnRightDown, this);
    Bind(wxEVT_MOTION, &TFPanel::OnMotion, this);
    Bind(wxEVT_LEFT_UP, &TFPanel::OnLeftUp, this);
    Bind(wxEVT_LEAVE_WINDOW, &TFPanel::OnLeaveWindow, this);
    Bind(wxEVT_MENU, &TFPanel::OnColor, this, colorCommand);
    Bind(wxEVT_MENU, &TFPanel::OnDelete, this, deleteCommand);
    // Every pixel goes through the buffered paint context: no erase, no flicker while dragging.
    SetBackgroundStyle(wxBG_STYLE_CUSTOM);
    background.Create(areaWidth, areaHeight);
    colorBar.Create(areaWidth, colorBarHeight);
    clearToWhite(background);
    clearToWhite(colorBar);

    chooseColour = [this](wxColour& colour) { return askColour(this, colour); };
    showMenu = [this](wxMenu& menu, const wxPoint& at) { PopupMenu(&menu, at); };
}

void TFPanel::selectChannel(int index)
{
    channelIndex = index;
    dragIndex = -1;
    menuIndex = -1;
    transferFunction = flowData != nullptr ? &flowData->shownTransferFunction(index) : nullptr;
    if (transferFunction != nullptr) {
        transferFunction->rebuildColorTable();
        transferFunction->uploadTexture();
    }
    Refresh();
}

void TFPanel::OnPaint(wxPaintEvent&)
{
    wxBufferedPaintDC dc(this);
    dc.Clear();
    dc.DrawBitmap(background, 0, 0, false);
    if (flowData != nullptr && transferFunction != nullptr) {
        // Under the points: a square at the bottom edge reaches into the gap.
        drawAxisLabels(dc);
        transferFunction->rebuildColorTable();
        drawColorBar();
        transferFunction->uploadTexture();
        const std::vector<TFPoint>& points = transferFunction->points;
        for (size_t i = 1; i < points.size(); ++i)
            dc.DrawLine(drawnX(points[i - 1]), points[i - 1].y, drawnX(points[i]), points[i].y);
        for (const TFPoint& p : points) {
            dc.SetBrush(wxBrush(pointColour(p), wxBRUSHSTYLE_SOLID));
            dc.DrawRectangle(drawnX(p), p.y, pointSize, pointSize);
        }
        if (canvas != nullptr)
            canvas->Refresh();
    }
    dc.DrawBitmap(colorBar, 0, colorBarY, false);
}

void TFPanel::drawColorBar()
{
    // One column per pixel, filled straight into the image: the toolkit's anti-aliased line
    // drawing would blend every 1-pixel line with the white underneath.
    wxImage bar(areaWidth, colorBarHeight, false);
    unsigned char* rgb = bar.GetData();
    const std::vector<TFColor>& table = transferFunction->colorTable;
    for (int x = 0; x < areaWidth; ++x) {
        // The table entry of the column (opacity is not shown in the bar).
        const TFColor& c = table[barEntry(x)];
        const unsigned char column[3] = {toByte(c.r), toByte(c.g), toByte(c.b)};
        for (int y = 0; y < colorBarHeight; ++y)
            std::copy(column, column + 3, rgb + 3 * (y * areaWidth + x));
    }
    colorBar = wxBitmap(bar);
}

std::array<wxString, 3> TFPanel::axisLabels() const
{
    if (flowData == nullptr || !valueRange)
        return {};
    const auto range = valueRange();
    if (!range)
        return {wxString(), wxString("no data"), wxString()};
    const auto [low, high] = *range;
    // The middle in double, as the colour map places it.
    const double middle = low + (high - low) / 2.0;
    return {wxString::Format("%.4g", low), wxString::Format("%.4g", middle),
            wxString::Format("%.4g", high)};
}

void TFPanel::drawAxisLabels(wxDC& dc) const
{
    const std::array<wxString, 3> labels = axisLabels();
    // The gap between the function area and the colour bar is all the room there is: the
    // panel's size and the area's geometry are fixed. Digits have no descenders, so a font
    // as tall as the gap fits with its baseline on the gap's last row.
    const int gap = colorBarY - areaHeight;
    wxFont font = GetFont();
    font.SetPixelSize(wxSize(0, gap));
    dc.SetFont(font);
    dc.SetTextForeground(wxColour(64, 64, 64));
    dc.SetClippingRegion(0, areaHeight, GetClientSize().x, gap);
    // The minimum starts beside a bottom end point's square, the middle is centred and the
    // maximum ends at the area's right edge.
    const int anchors[3] = {pointSize + 1, areaWidth / 2, areaWidth};
    for (size_t i = 0; i < labels.size(); ++i) {
        wxCoord width = 0;
        wxCoord height = 0;
        wxCoord descent = 0;
        dc.GetTextExtent(labels[i], &width, &height, &descent);
        const int x = anchors[i] - static_cast<int>(i) * width / 2;
        dc.DrawText(labels[i], x, colorBarY - 1 - (height - descent));
    }
    dc.DestroyClippingRegion();
}

int TFPanel::hitPoint(int mx, int my) const
{
    const std::vector<TFPoint>& points = transferFunction->points;
    for (size_t i = 0; i < points.size(); ++i) {
        const TFPoint& p = points[i];
        if (drawnX(p) <= mx && mx < drawnX(p) + pointSize && p.y <= my && my < p.y + pointSize)
            return static_cast<int>(i);
    }
    return -1;
}

void TFPanel::OnLeftDown(wxMouseEvent& event)
{
    if (transferFunction == nullptr)
        return;
    const int mx = event.GetX();
    const int my = event.GetY();
    const int hit = hitPoint(mx, my);
    if (dragIndex == -1 && hit == -1) {
        // A click right of or below the function area (over the colour bar) adds its point
        // on the area's edge: no opacity below 0, no x beyond the last point's.
        const int x = std::clamp(mx, 0, areaWidth);
        const int y = std::clamp(my, 0, areaHeight);
        // The dialog opens at the colour the map has there now.
        transferFunction->rebuildColorTable();
        const TFColor& here = transferFunction->colorTable[barEntry(x)];
        wxColour colour = nearestColour(here.r, here.g, here.b);
        if (chooseColour(colour)) {
            std::vector<TFPoint>& points = transferFunction->points;
            points.push_back(TFPoint{x, y, colour.Red() / 255.0f, colour.Green() / 255.0f,
                                     colour.Blue() / 255.0f, opacityAt(y)});
            std::stable_sort(points.begin(), points.end(),
                             [](const TFPoint& p, const TFPoint& q) { return p.x < q.x; });
            Refresh();
            return;
        }
    }
    if (hit != -1)
        dragIndex = hit;
}

void TFPanel::OnMotion(wxMouseEvent& event)
{
    SetFocus();
    if (dragIndex == -1 || transferFunction == nullptr)
        return;
    const int mx = event.GetX();
    const int my = event.GetY();
    std::cout << "down x:" << mx << " y:" << my << '\n';
    std::vector<TFPoint>& points = transferFunction->points;
    const size_t i = static_cast<size_t>(dragIndex);
    TFPoint& p = points[i];
    // The two end points move only vertically.
    if (i != 0 && i + 1 != points.size())
        p.x = std::clamp(mx, 0, areaWidth);
    p.y = std::clamp(my, 0, areaHeight);
    p.a = opacityAt(p.y);
    std::cout << "alpha value: " << p.a << '\n';
    // Keep the order by x, at most one swap per movement.
    if (i > 0 && p.x < points[i - 1].x) {
        std::swap(points[i], points[i - 1]);
        --dragIndex;
    } else if (i + 1 < points.size() && p.x > points[i + 1].x) {
        std::swap(points[i], points[i + 1]);
        ++dragIndex;
    }
    Refresh();
}

void TFPanel::endDrag()
{
    std::cout << "up\n";
    if (dragIndex != -1 && transferFunction != nullptr) {
        std::vector<TFPoint>& points = transferFunction->points;
        size_t i = static_cast<size_t>(dragIndex);
        if (i > 0 && points[i - 1].x == points[i].x) {
            points.erase(points.begin() + static_cast<std::ptrdiff_t>(i - 1));
            --i;
            Refresh();
        }
        if (i + 1 < points.size() && points[i + 1].x == points[i].x) {
            points.erase(points.begin() + static_cast<std::ptrdiff_t>(i + 1));
            Refresh();
        }
    }
    dragIndex = -1;
}

void TFPanel::OnLeftUp(wxMouseEvent&)
{
    endDrag();
}

void TFPanel::OnLeaveWindow(wxMouseEvent&)
{
    // A drag never continues outside the panel.
    if (dragIndex != -1)
        endDrag();
}

void TFPanel::OnRightDown(wxMouseEvent& event)
{
    menuIndex = -1;
    if (transferFunction == nullptr)
        return;
    const int hit = hitPoint(event.GetX(), event.GetY());
    if (hit == -1)
        return;
    menuIndex = hit;
    wxMenu menu;
    menu.Append(colorCommand, "&Color");
    menu.Append(deleteCommand, "&Delete");
    showMenu(menu, event.GetPosition());
}

void TFPanel::OnColor(wxCommandEvent&)
{
    if (menuIndex == -1 || transferFunction == nullptr)
        return;
    TFPoint& p = transferFunction->points[static_cast<size_t>(menuIndex)];
    wxColour colour = nearestColour(p.r, p.g, p.b);
    if (!chooseColour(colour))
        return;
    p.r = colour.Red() / 255.0f;
    p.g = colour.Green() / 255.0f;
    p.b = colour.Blue() / 255.0f;
    Refresh();
}

void TFPanel::OnDelete(wxCommandEvent&)
{
    if (transferFunction == nullptr)
        return;
    std::vector<TFPoint>& points = transferFunction->points;
    // The two end points stay: the function always spans the whole value range.
    if (menuIndex <= 0 || static_cast<size_t>(menuIndex) + 1 >= points.size())
        return;
    points.erase(points.begin() + menuIndex);
    Refresh();
}

std::string TFPanel::report(const std::string& line)
{
    std::cerr << line << std::endl;
    wxLogError("%s", line);
    return line;
}

bool TFPanel::loadTransferFunction(const std::string& path, std::string& message)
{
    std::cout << "load transfer function: " << path << std::endl;
    std::vector<TFPoint> points;
    std::string reason;
    if (transferFunction == nullptr)
        reason = "no transfer function to load into";
    else if (readTransferFunctionFile(path, points, reason)) {
        transferFunction->points = std::move(points);
        dragIndex = -1;
        menuIndex = -1;
        message.clear();
        return true;
    }
    message = report("load transfer function: " + path + ": " + reason);
    return false;
}

bool TFPanel::loadTransferFunction(const std::string& path)
{
    std::string message;
    return loadTransferFunction(path, message);
}

bool TFPanel::saveTransferFunction(const std::string& path, std::string& message)
{
    std::cout << "save transfer function: " << path << std::endl;
    std::string reason;
    if (transferFunction == nullptr)
        reason = "no transfer function to save";
    else if (writeTransferFunctionFile(path, transferFunction->points, reason)) {
        message.clear();
        return true;
    }
    message = report("save transfer function: " + path + ": " + reason);
    return false;
}

bool TFPanel::saveTransferFunction(const std::string& path)
{
    std::string message;
    return saveTransferFunction(path, message);
}

} // namespace Orv
