/*
 * Diverts a stream into a string, and the wx log and the program's error sink into a message list,
 * while each capture lives; destructors restore what constructors replaced.
 */
#include "OutputCapture.h"

namespace Orv::Testing {

StreamCapture::StreamCapture(std::ostream& s) : stream(s), previous(nullptr)
{
    // `buffer` is declared after `previous`: it exists only once the initialisers have run.
    previous = s.rdbuf(buffer.rdbuf());
}

StreamCapture::~StreamCapture()
{
    // Restored first, or the stream would keep writing into the buffer destroyed with this object.
    stream.rdbuf(previous);
}

std::vector<std::string> StreamCapture::lines() const
{
    std::vector<std::string> result;
    std::istringstream in(buffer.str());
    for (std::string line; std::getline(in, line);)
        result.push_back(line);
    return result;
}

LogCapture::LogCapture()
    : previous(wxLog::SetActiveTarget(this)),
      previousSink(setErrorSink([this](const std::string& message) {
          errorMessages.push_back(message);
      }))
{
}

LogCapture::~LogCapture()
{
    setErrorSink(std::move(previousSink));
    wxLog::SetActiveTarget(previous);
}

void LogCapture::DoLogRecord(wxLogLevel level, const wxString& msg, const wxLogRecordInfo&)
{
    // Lower wx levels are more severe, so only fatal errors and errors are kept; warnings and the
    // rest are dropped.
    if (level <= wxLOG_Error)
        errorMessages.push_back(msg.ToStdString());
}

}  // namespace Orv::Testing
