// The main window with its modal dialogs answered by the test: the file dialog gets the path
// in fileAnswer (empty: cancelled), the colour dialog the next colour of colourAnswers (none
// left: cancelled), the title dialog titleAnswer (none: cancelled). Every file request is kept
// so a test can check message, wildcard, style and folder, and so is the colour each colour
// dialog would open at and the text each title dialog would open with.
#pragma once

#include "app/MainFrameEvt.h"

#include <deque>
#include <optional>
#include <string>
#include <vector>

namespace Orv::Testing {

class AnsweringFrame : public MainFrameEvt {
public:
    AnsweringFrame() : MainFrameEvt("Orvanel", wxSize(1024, 768)) {}

    bool chooseFile(const FileDialogRequest& request, std::string& path) override
    {
        requests.push_back(request);
        if (answer.empty())
            return false;
        path = answer;
        return true;
    }

    bool chooseColour(wxColour& colour) override
    {
        ++colourRequests;
        colourOffers.push_back(colour);
        if (colourAnswers.empty())
            return false;
        colour = colourAnswers.front();
        colourAnswers.pop_front();
        return true;
    }

    bool chooseTitle(std::string& text) override
    {
        titleOffers.push_back(text);
        if (!titleAnswer)
            return false;
        text = *titleAnswer;
        return true;
    }

    bool chooseVelocity(const std::string&, const VelocityChoice& choice, VelocityPair& pair) override
    {
        velocityQuestions.push_back(choice);
        preselected.push_back(pair);
        if (!velocityAnswer)
            return false;
        pair = *velocityAnswer;
        return true;
    }

    std::string answer; // the file dialog's path; empty: the dialog is cancelled
    // The title dialog's text; none: the dialog is cancelled.
    std::optional<std::string> titleAnswer;
    std::vector<std::string> titleOffers; // the text each title dialog opened with
    // The velocity dialog's pair; none: the dialog is cancelled.
    std::optional<VelocityPair> velocityAnswer;
    std::vector<VelocityChoice> velocityQuestions;
    std::vector<VelocityPair> preselected;
    std::vector<FileDialogRequest> requests;
    std::deque<wxColour> colourAnswers;
    int colourRequests = 0;
    std::vector<wxColour> colourOffers; // the colour each colour dialog was opened at
};

} // namespace Orv::Testing
