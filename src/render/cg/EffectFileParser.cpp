/*
 * Turns effect file text into an EffectDescription in two stages: tokenize splits the text into
 * tokens that carry their line and character offsets, then Reader walks them. Reader collects
 * top-level uniform declarations as parameters and technique blocks as techniques with passes and
 * state assignments. Each technique block's characters are overwritten with spaces in the
 * description's code, located by the token offsets, so the rest of the GLSL can be compiled as it
 * stands. Reader methods take the token index by reference and leave it after what they consumed.
 * The first failure stops reading, and parse then hands back an empty description along with the
 * message.
 */
#include "render/OpenGL.h"

#include "render/cg/EffectFileParser.h"

#include <cctype>
#include <map>
#include <utility>

namespace Orv::Cg {

namespace {

enum class TokenKind { Identifier, Number, Symbol, End };

// begin and end are character offsets into the tokenized text, with end one past the last
// character; read uses them to blank technique blocks in the code.
struct Token {
    TokenKind kind = TokenKind::End;
    std::string text;
    int line = 1;
    size_t begin = 0;
    size_t end = 0;
};

bool isIdentifierStart(char c)
{
    return std::isalpha(static_cast<unsigned char>(c)) != 0 || c == '_';
}

bool isIdentifierChar(char c)
{
    return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '_';
}

// Splits the file into identifiers, numbers and one-character symbols. Comments and
// preprocessor lines carry nothing the runtime reads, so they are skipped (the GLSL compiler
// still sees them in the code).
std::vector<Token> tokenize(const std::string& text)
{
    std::vector<Token> tokens;
    int line = 1;
    size_t i = 0;
    const size_t n = text.size();
    while (i < n) {
        char c = text[i];
        if (c == '\n') {
            ++line;
            ++i;
        } else if (std::isspace(static_cast<unsigned char>(c)) != 0) {
            ++i;
        } else if (c == '/' && i + 1 < n && text[i + 1] == '/') {
            // Stops at the newline without consuming it, so the next turn of the loop counts the
            // line.
            while (i < n && text[i] != '\n')
                ++i;
        } else if (c == '/' && i + 1 < n && text[i + 1] == '*') {
            i += 2;
            // An unclosed comment runs to the end of the text; the min below keeps i from passing
            // n.
            while (i < n && !(text[i] == '*' && i + 1 < n && text[i + 1] == '/')) {
                if (text[i] == '\n')
                    ++line;
                ++i;
            }
            i = std::min(n, i + 2);
        } else if (c == '#') {
            // A backslash before the line end continues the directive.
            while (i < n && text[i] != '\n') {
                // The escaped newline is consumed inside this loop, so it is counted here; the
                // directive's final newline is left for the main loop to count.
                if (text[i] == '\\' && i + 1 < n && text[i + 1] == '\n') {
                    ++line;
                    ++i;
                }
                ++i;
            }
        } else {
            Token token;
            token.line = line;
            token.begin = i;
            if (isIdentifierStart(c)) {
                token.kind = TokenKind::Identifier;
                while (i < n && isIdentifierChar(text[i]))
                    ++i;
            } else if (std::isdigit(static_cast<unsigned char>(c)) != 0 ||
                       (c == '.' && i + 1 < n &&
                        std::isdigit(static_cast<unsigned char>(text[i + 1])) != 0)) {
                // Numbers also take letters, dots and a sign right after e or E, so 1.5e-3f is one
                // token; a dot followed by a digit starts one too, as in .5.
                token.kind = TokenKind::Number;
                while (i < n && (isIdentifierChar(text[i]) || text[i] == '.' ||
                                 ((text[i] == '+' || text[i] == '-') &&
                                  (text[i - 1] == 'e' || text[i - 1] == 'E'))))
                    ++i;
            } else {
                // Every other character is a one-character symbol, so == becomes two '=' tokens.
                token.kind = TokenKind::Symbol;
                ++i;
            }
            token.end = i;
            token.text = text.substr(token.begin, token.end - token.begin);
            tokens.push_back(token);
        }
    }
    // The End token sits at offset n with the last line number, so the clamped at() and the
    // blanking in read can always look one past the last real token.
    Token end;
    end.line = line;
    end.begin = end.end = n;
    tokens.push_back(end);
    return tokens;
}

// Only these GLSL types can be declared as parameters; readParameters rejects any other, such as
// int.
const std::map<std::string, ParameterType>& parameterTypes()
{
    static const std::map<std::string, ParameterType> types = {
        {"float", ParameterType::Float},         {"vec2", ParameterType::Vec2},
        {"vec3", ParameterType::Vec3},           {"vec4", ParameterType::Vec4},
        {"mat4", ParameterType::Mat4},           {"sampler1D", ParameterType::Sampler1D},
        {"sampler2D", ParameterType::Sampler2D},
    };
    return types;
}

// States whose value is true or false; BlendFunc is handled apart because it takes two factors.
const std::map<std::string, StateKind>& switchStates()
{
    static const std::map<std::string, StateKind> states = {
        {"BlendEnable", StateKind::BlendEnable},
        {"DepthTestEnable", StateKind::DepthTestEnable},
        {"DepthMask", StateKind::DepthMask},
        {"PointSpriteEnable", StateKind::PointSpriteEnable},
        {"VertexProgramPointSize", StateKind::VertexProgramPointSize},
    };
    return states;
}

// Blend factor names accepted inside BlendFunc's int2(...), mapped to their GL enumerants.
const std::map<std::string, unsigned>& blendFactors()
{
    static const std::map<std::string, unsigned> factors = {
        {"Zero", GL_ZERO},
        {"One", GL_ONE},
        {"SrcColor", GL_SRC_COLOR},
        {"OneMinusSrcColor", GL_ONE_MINUS_SRC_COLOR},
        {"DstColor", GL_DST_COLOR},
        {"OneMinusDstColor", GL_ONE_MINUS_DST_COLOR},
        {"SrcAlpha", GL_SRC_ALPHA},
        {"OneMinusSrcAlpha", GL_ONE_MINUS_SRC_ALPHA},
        {"DstAlpha", GL_DST_ALPHA},
        {"OneMinusDstAlpha", GL_ONE_MINUS_DST_ALPHA},
    };
    return factors;
}

// Consumes the token list once; each read method takes the index by reference, moves it past what
// it read, and on a malformed construct returns fail's false with message set.
class Reader {
public:
    Reader(const std::string& path, std::vector<Token> tokens)
        : path(path), tokens(std::move(tokens))
    {
    }

    bool read(EffectDescription& description);
    const std::string& error() const { return message; }

private:
    // An index past the end yields the End token, so lookahead such as at(++i) never leaves the
    // vector; tokens is never empty because tokenize always appends End.
    const Token& at(size_t i) const { return tokens[std::min(i, tokens.size() - 1)]; }
    bool isSymbol(size_t i, char symbol) const
    {
        // Symbols are single characters, so comparing the first character matches the whole token.
        return at(i).kind == TokenKind::Symbol && at(i).text[0] == symbol;
    }
    bool fail(const Token& where, const std::string& what)
    {
        message = path + "(" + std::to_string(where.line) + "): " + what;
        return false;
    }
    bool readParameters(size_t& i, EffectDescription& description);
    bool readTechnique(size_t& i, TechniqueDescription& technique);
    bool readPass(size_t& i, PassDescription& pass);
    bool readAssignment(const Token& key, const std::vector<Token>& value, PassDescription& pass);

    std::string path;
    std::vector<Token> tokens;
    std::string message;
};

bool Reader::read(EffectDescription& description)
{
    // Brace depth keeps technique and uniform from being recognised inside function bodies or
    // struct blocks; only depth 0 counts.
    int depth = 0;
    size_t i = 0;
    while (at(i).kind != TokenKind::End) {
        const Token& token = at(i);
        if (token.kind == TokenKind::Symbol && token.text == "{") {
            ++depth;
            ++i;
        } else if (token.kind == TokenKind::Symbol && token.text == "}") {
            // An unbalanced brace is the GLSL compiler's to report.
            depth = std::max(0, depth - 1);
            ++i;
        } else if (depth == 0 && token.kind == TokenKind::Identifier &&
                   token.text == "technique") {
            TechniqueDescription technique;
            technique.line = token.line;
            if (!readTechnique(i, technique))
                return false;
            // Blanks from the technique keyword to the end of its closing brace, the last token
            // readTechnique consumed; newlines are kept so later line numbers do not move. This
            // relies on description.code being the tokenized text, which parse ensures.
            for (size_t c = token.begin; c < at(i - 1).end; ++c) {
                if (description.code[c] != '\n')
                    description.code[c] = ' ';
            }
            description.techniques.push_back(technique);
        } else if (depth == 0 && token.kind == TokenKind::Identifier && token.text == "uniform") {
            // Uniform declarations stay in the code, so the GLSL compiler still sees them.
            if (!readParameters(i, description))
                return false;
        } else {
            ++i;
        }
    }
    return true;
}

// "uniform type name [= initialiser] [, name ...];" with i at "uniform"; leaves i after ';'.
bool Reader::readParameters(size_t& i, EffectDescription& description)
{
    // The unsupported-type check also covers symbols and End, since their text is not in the map.
    const Token& typeToken = at(++i);
    auto type = parameterTypes().find(typeToken.text);
    if (typeToken.kind != TokenKind::Identifier || type == parameterTypes().end())
        return fail(typeToken, "parameter type '" + typeToken.text + "' is not supported");
    ++i;
    while (true) {
        const Token& name = at(i);
        if (name.kind != TokenKind::Identifier)
            return fail(name, "expected a parameter name after '" + typeToken.text + "'");
        ParameterDeclaration declaration;
        declaration.type = type->second;
        declaration.name = name.text;
        declaration.line = name.line;
        description.parameters.push_back(declaration);
        ++i;
        if (isSymbol(i, '['))
            return fail(at(i), "array parameter '" + name.text + "' is not supported");
        // The initializer is skipped up to a comma or semicolon outside parentheses, so uniform
        // vec3 c = vec3(1.0, 0.0, 0.0), d; yields c and d, and the commas inside vec3(...) do not
        // end c.
        if (isSymbol(i, '=')) {
            int parentheses = 0;
            while (at(i).kind != TokenKind::End &&
                   !(parentheses == 0 && (isSymbol(i, ',') || isSymbol(i, ';')))) {
                if (isSymbol(i, '('))
                    ++parentheses;
                else if (isSymbol(i, ')'))
                    --parentheses;
                ++i;
            }
        }
        if (isSymbol(i, ';')) {
            ++i;
            return true;
        }
        // Reaching End inside an initializer ends the scan, and this check then reports the
        // missing ';'.
        if (!isSymbol(i, ','))
            return fail(at(i), "expected ';' after parameter '" + name.text + "'");
        ++i;
    }
}

// "technique Name { pass ... }" with i at "technique"; leaves i after the closing brace.
bool Reader::readTechnique(size_t& i, TechniqueDescription& technique)
{
    const Token& name = at(++i);
    if (name.kind != TokenKind::Identifier)
        return fail(name, "expected a technique name");
    technique.name = name.text;
    if (!isSymbol(++i, '{'))
        return fail(at(i), "expected '{' after technique '" + technique.name + "'");
    ++i;
    // Only pass blocks may appear; anything else, including End from an unclosed block, fails at
    // that token.
    while (!isSymbol(i, '}')) {
        if (at(i).kind == TokenKind::End)
            return fail(at(i), "technique '" + technique.name + "' is not closed");
        if (at(i).kind != TokenKind::Identifier || at(i).text != "pass")
            return fail(at(i), "expected 'pass' or '}' in technique '" + technique.name +
                                   "', found '" + at(i).text + "'");
        PassDescription pass;
        if (!readPass(i, pass))
            return false;
        technique.passes.push_back(pass);
    }
    ++i;
    // Reported at the technique's name, after the closing brace has been consumed.
    if (technique.passes.empty())
        return fail(name, "technique '" + technique.name + "' has no pass");
    return true;
}

// "pass [Name] { Key = value; ... }" with i at "pass"; leaves i after the closing brace.
bool Reader::readPass(size_t& i, PassDescription& pass)
{
    const Token& keyword = at(i);
    pass.line = keyword.line;
    // The name is optional; without one pass.name stays empty and messages show ''.
    if (at(++i).kind == TokenKind::Identifier)
        pass.name = at(i++).text;
    if (!isSymbol(i, '{'))
        return fail(at(i), "expected '{' after pass '" + pass.name + "'");
    ++i;
    while (!isSymbol(i, '}')) {
        const Token& key = at(i);
        if (key.kind == TokenKind::End)
            return fail(key, "pass '" + pass.name + "' is not closed");
        if (key.kind != TokenKind::Identifier)
            return fail(key, "expected a state name in pass '" + pass.name + "', found '" +
                                 key.text + "'");
        if (!isSymbol(++i, '='))
            return fail(at(i), "expected '=' after '" + key.text + "'");
        // Gathers the value's tokens up to ';' for readAssignment to check; a '}' or End before
        // ';' means the semicolon is missing.
        std::vector<Token> value;
        while (!isSymbol(++i, ';')) {
            if (at(i).kind == TokenKind::End || isSymbol(i, '}'))
                return fail(at(i), "expected ';' after the value of '" + key.text + "'");
            value.push_back(at(i));
        }
        ++i;
        if (!readAssignment(key, value, pass))
            return false;
    }
    ++i;
    // Both entry points are required; a later assignment to the same key overwrites the earlier
    // one.
    if (pass.vertexEntry.empty())
        return fail(keyword, "pass '" + pass.name + "' names no VertexProgram");
    if (pass.fragmentEntry.empty())
        return fail(keyword, "pass '" + pass.name + "' names no FragmentProgram");
    return true;
}

bool Reader::readAssignment(const Token& key, const std::vector<Token>& value,
                            PassDescription& pass)
{
    // The program keys take a single identifier, the entry function's name; the conditional picks
    // which field receives it.
    if (key.text == "VertexProgram" || key.text == "FragmentProgram") {
        if (value.size() != 1 || value[0].kind != TokenKind::Identifier)
            return fail(key, key.text + " expects the name of a function");
        (key.text == "VertexProgram" ? pass.vertexEntry : pass.fragmentEntry) = value[0].text;
        return true;
    }
    StateAssignment state;
    auto switchState = switchStates().find(key.text);
    if (switchState != switchStates().end()) {
        if (value.size() != 1 || (value[0].text != "true" && value[0].text != "false"))
            return fail(key, key.text + " expects true or false");
        state.kind = switchState->second;
        state.enabled = value[0].text == "true";
    } else if (key.text == "BlendFunc") {
        // int2(source, destination)
        bool shaped = value.size() == 6 && value[0].text == "int2" && value[1].text == "(" &&
                      value[3].text == "," && value[5].text == ")";
        auto source = shaped ? blendFactors().find(value[2].text) : blendFactors().end();
        auto destination = shaped ? blendFactors().find(value[4].text) : blendFactors().end();
        if (source == blendFactors().end() || destination == blendFactors().end())
            return fail(key, "BlendFunc expects int2(source, destination) with blend factor "
                             "names such as SrcAlpha and OneMinusSrcAlpha");
        state.kind = StateKind::BlendFunc;
        state.sourceFactor = source->second;
        state.destinationFactor = destination->second;
    } else {
        return fail(key, "unknown state '" + key.text + "'");
    }
    // States keep their file order and repeats are kept; applyStates later sets them in that
    // order.
    pass.states.push_back(state);
    return true;
}

}  // namespace

EffectFileParser::EffectFileParser(std::string path) : path(std::move(path)) {}

bool EffectFileParser::parse(const std::string& text, EffectDescription& description)
{
    // Resets the description so nothing from an earlier parse survives; the code is the text
    // itself, whose offsets match the tokens.
    description = EffectDescription();
    description.code = text;
    Reader reader(path, tokenize(text));
    if (reader.read(description))
        return true;
    message = reader.error();
    // On failure the caller gets an empty description, never a partly read one.
    description = EffectDescription();
    return false;
}

}  // namespace Orv::Cg
