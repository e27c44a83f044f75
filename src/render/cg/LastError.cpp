/*
 * Keeps one process-wide error record: raiseError overwrites its code and text, and fetchLastError
 * reports it once and then clears it.
 */
#include "render/cg/LastError.h"

namespace Orv::Cg {

namespace {

struct ErrorState {
    CGerror code = CG_NO_ERROR;
    std::string text;
    // Holds the text handed out by the last fetch.
    std::string fetched;
};

ErrorState& state()
{
    static ErrorState error;
    return error;
}

}  // namespace

void raiseError(CGerror code, const std::string& text)
{
    state().code = code;
    state().text = text;
}

const char* fetchLastError(CGerror* code)
{
    ErrorState& error = state();
    CGerror current = error.code;
    if (code != nullptr)
        *code = current;
    if (current == CG_NO_ERROR)
        return nullptr;
    // Copied to fetched so the returned pointer outlives the clear and stays valid until the next
    // fetch.
    error.fetched = error.text;
    error.code = CG_NO_ERROR;
    error.text.clear();
    return error.fetched.c_str();
}

}  // namespace Orv::Cg
