/*
 * Finds likely x/y velocity component pairs among a file's data variables by three naming rules
 * run in turn, keeping each distinct pair once in the order it was first found. Small helpers
 * lower-case text and swap one word for its partner word. find records every variable as a
 * candidate, then runs the standard-name, common-name and long-name passes over all variables.
 */
#include "flow/VelocityChoice.h"

#include <algorithm>
#include <cctype>

namespace Orv {

namespace {

std::string lower(std::string text)
{
    for (char& c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

bool contains(const std::string& text, const std::string& part)
{
    return text.find(part) != std::string::npos;
}

// Substring matching, so the text should already be lower-cased; a name mentioning none of the
// three words gives no pair.
bool namesAFlow(const std::string& text)
{
    return contains(text, "wind") || contains(text, "velocity") || contains(text, "current");
}

// text with the first `from` replaced by `to`; empty when `from` does not occur.
std::string swapped(const std::string& text, const std::string& from, const std::string& to)
{
    const size_t at = text.find(from);
    if (at == std::string::npos)
        return {};
    return text.substr(0, at) + to + text.substr(at + from.size());
}

// The standard name of the y component that goes with an x component's, or empty.
std::string partnerStandardName(const std::string& name)
{
    if (!namesAFlow(name))
        return {};
    // Only the first "eastward" is swapped, so "eastward_sea_water_velocity" pairs with
    // "northward_sea_water_velocity"; an "x_" prefix becomes "y_", so "x_wind" pairs with
    // "y_wind".
    if (name.rfind("eastward_", 0) == 0 || contains(name, "_eastward_"))
        return swapped(name, "eastward", "northward");
    if (name.rfind("x_", 0) == 0)
        return "y_" + name.substr(2);
    if (contains(name, "_x_"))
        return swapped(name, "_x_", "_y_");
    return {};
}

const char* const commonNames[][2] = {
    {"u", "v"},         {"U", "V"},           {"uo", "vo"},
    {"u10", "v10"},     {"U10", "V10"},       {"u10m", "v10m"},
    {"u100", "v100"},   {"uwnd", "vwnd"},     {"water_u", "water_v"},
    {"UGRD", "VGRD"},   {"ugrd", "vgrd"},     {"uas", "vas"},
    {"ua", "va"},       {"uu", "vv"},         {"UU", "VV"},
    {"uvel", "vvel"},   {"UVEL", "VVEL"},     {"u_velocity", "v_velocity"},
    {"x_velocity", "y_velocity"}, {"velocity_x", "velocity_y"}, {"vx", "vy"},
    {"Vx", "Vy"},       {"VX", "VY"},         {"ucur", "vcur"},
    {"uoce", "voce"},   {"urot", "vrot"},     {"u_wind", "v_wind"},
    {"U-component_of_wind", "V-component_of_wind"},
    {"eastward_wind", "northward_wind"},
};

}  // namespace

VelocityChoice VelocityChoice::find(const std::vector<const NetCDFVariable*>& variables)
{
    VelocityChoice choice;
    // A pair found again by a later rule is kept once, at its first place, so earlier rules decide
    // which pair is the default.
    auto add = [&choice](const std::string& u, const std::string& v) {
        const VelocityPair pair{u, v};
        if (std::find(choice.pairs.begin(), choice.pairs.end(), pair) == choice.pairs.end())
            choice.pairs.push_back(pair);
    };
    for (const NetCDFVariable* variable : variables)
        choice.candidates.push_back(variable->name);

    for (const NetCDFVariable* u : variables) {
        // Standard names are compared lower-cased on both sides, and every matching v is paired,
        // so one u can yield several pairs.
        const std::string partner = partnerStandardName(lower(u->standardName));
        if (partner.empty())
            continue;
        for (const NetCDFVariable* v : variables) {
            if (v != u && lower(v->standardName) == partner)
                add(u->name, v->name);
        }
    }
    // These are exact, case-sensitive names, and both names of a row must be among the variables.
    for (const auto& names : commonNames) {
        auto has = [&variables](const char* name) {
            return std::any_of(variables.begin(), variables.end(),
                               [name](const NetCDFVariable* v) { return v->name == name; });
        };
        if (has(names[0]) && has(names[1]))
            add(names[0], names[1]);
    }
    for (const NetCDFVariable* u : variables) {
        const std::string name = lower(u->longName);
        if (!namesAFlow(name))
            continue;
        // "zonal" is tried first, so a long name holding both words is paired only by the zonal
        // swap.
        std::string partner = swapped(name, "zonal", "meridional");
        if (partner.empty())
            partner = swapped(name, "eastward", "northward");
        if (partner.empty())
            continue;
        for (const NetCDFVariable* v : variables) {
            if (v != u && lower(v->longName) == partner)
                add(u->name, v->name);
        }
    }
    return choice;
}

}  // namespace Orv
