// Capturing what the program writes: its standard streams (progress and error lines) and the
// wx error log (OpenGL and effect errors).
#pragma once

#include "base/ErrorReport.h"

#include <wx/log.h>

#include <iostream>
#include <sstream>
#include <string>
#include <vector>

namespace Orv::Testing {

// Redirects a std::ostream (std::cout, std::cerr) into a string while alive.
class StreamCapture {
public:
    explicit StreamCapture(std::ostream& stream);
    ~StreamCapture();
    StreamCapture(const StreamCapture&) = delete;
    StreamCapture& operator=(const StreamCapture&) = delete;

    std::string text() const { return buffer.str(); }
    // The text split at '\n'; a last line without a line end is kept too.
    std::vector<std::string> lines() const;

private:
    std::ostream& stream;
    std::streambuf* previous;
    std::ostringstream buffer;
};

// Collects wx log messages (wxLogError and friends) and the program's error reports
// (base/ErrorReport) while alive, instead of showing them.
class LogCapture : public wxLog {
public:
    LogCapture();
    ~LogCapture() override;

    // Messages of level error or worse, in order.
    const std::vector<std::string>& errors() const { return errorMessages; }
    void clear() { errorMessages.clear(); }

protected:
    void DoLogRecord(wxLogLevel level, const wxString& msg, const wxLogRecordInfo& info) override;

private:
    wxLog* previous;
    ErrorSink previousSink;
    std::vector<std::string> errorMessages;
};

}  // namespace Orv::Testing
