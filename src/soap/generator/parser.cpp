/*
 * Reads one description file line by line and adds what it declares to the shared Model. Each line
 * is split by tokenize(), wrapped in a Cursor and given to Parser::statement(), which picks the
 * grammar from the block that is open: enum, type, operation, interface or none. The free
 * functions in between read the pieces that several statements share, such as type references,
 * values and namespace expressions. Names are stored as written and not looked up here, so a
 * reference may be read before its declaration. The first fault throws Error and leaves the Model
 * partly filled.
 */
#include "parser.h"

#include <fstream>
#include <sstream>

namespace soapgen {

namespace {

// Quoted text has its own token type because keywords match only a Word. Quoting is therefore how
// a description uses a keyword such as "end" or "array" as a plain name.
struct Token {
    enum Type { Word, String, Colon, Plus } type;
    std::string text;
};

// The caller reads exactly four hex digits, so cp is at most 0xFFFF and the three-byte form is the
// longest one produced. For example, 0xE9 gives C3 A9 and 0x20AC gives E2 82 AC.
void appendUtf8(std::string &out, unsigned cp)
{
    if (cp < 0x80) {
        out += char(cp);
    } else if (cp < 0x800) {
        out += char(0xC0 | (cp >> 6));
        out += char(0x80 | (cp & 0x3F));
    } else {
        out += char(0xE0 | (cp >> 12));
        out += char(0x80 | ((cp >> 6) & 0x3F));
        out += char(0x80 | (cp & 0x3F));
    }
}

// Blanks, quotes, "#", ":" and "+" end a word, but "=" does not: "a = b" gives three tokens and
// "a=b" gives one. A blank or pure comment line gives an empty list.
std::vector<Token> tokenize(const std::string &line, const Loc &loc)
{
    std::vector<Token> tokens;
    size_t i = 0;
    while (i < line.size()) {
        const char c = line[i];
        // The file is read in binary mode, so the "\r" of a CRLF line end arrives here and is
        // skipped like a blank.
        if (c == ' ' || c == '\t' || c == '\r') {
            ++i;
        } else if (c == '#') {
            // A "#" inside quotes does not get here, because the string branch has already
            // consumed it.
            break;
        } else if (c == ':') {
            tokens.push_back({Token::Colon, ":"});
            ++i;
        } else if (c == '+') {
            tokens.push_back({Token::Plus, "+"});
            ++i;
        } else if (c == '"') {
            std::string text;
            ++i;
            bool closed = false;
            while (i < line.size()) {
                const char d = line[i];
                if (d == '"') {
                    closed = true;
                    ++i;
                    break;
                }
                if (d == '\\') {
                    if (i + 1 >= line.size())
                        throw Error{loc, "backslash at the end of a string"};
                    const char e = line[i + 1];
                    if (e == '"' || e == '\\') {
                        text += e;
                        i += 2;
                    } else if (e == 'u') {
                        // i stands on the backslash, so the escape covers i to i + 5 and i + 6 may
                        // at most equal the line length. The digits are shifted in from the left:
                        // 00e9 ends as 0xE9.
                        if (i + 6 > line.size())
                            throw Error{loc, "\\u needs four hex digits"};
                        unsigned cp = 0;
                        for (size_t k = i + 2; k < i + 6; ++k) {
                            const char h = line[k];
                            cp <<= 4;
                            if (h >= '0' && h <= '9')
                                cp |= unsigned(h - '0');
                            else if (h >= 'a' && h <= 'f')
                                cp |= unsigned(h - 'a' + 10);
                            else if (h >= 'A' && h <= 'F')
                                cp |= unsigned(h - 'A' + 10);
                            else
                                throw Error{loc, "\\u needs four hex digits"};
                        }
                        appendUtf8(text, cp);
                        i += 6;
                    } else {
                        throw Error{loc, std::string("unknown escape \\") + e};
                    }
                    // The escape has already moved i. Falling through would append d, the
                    // backslash itself, and skip a character untested.
                    continue;
                }
                text += d;
                ++i;
            }
            if (!closed)
                throw Error{loc, "string not closed"};
            tokens.push_back({Token::String, text});
        } else {
            // This branch starts on a character that is no separator, so the word is not empty and
            // i moves on. The outer loop relies on that to end.
            std::string word;
            while (i < line.size()) {
                const char d = line[i];
                if (d == ' ' || d == '\t' || d == '\r' || d == '"' || d == '#' || d == ':' || d == '+')
                    break;
                word += d;
                ++i;
            }
            tokens.push_back({Token::Word, word});
        }
    }
    return tokens;
}

// Holds the tokens of one line and the position of the next one. The accept method moves only on a
// match, while the expect methods and the readers throw when the token does not fit. A copy has
// its own position, so callers look ahead on a copy and leave the original where it was.
class Cursor
{
public:
    Cursor(std::vector<Token> tokens, Loc loc) : m_t(std::move(tokens)), m_loc(std::move(loc)) {}
    bool atEnd() const { return m_i >= m_t.size(); }
    const Loc &loc() const { return m_loc; }
    bool peekWord(const char *w) const { return !atEnd() && m_t[m_i].type == Token::Word && m_t[m_i].text == w; }
    bool peek(Token::Type type) const { return !atEnd() && m_t[m_i].type == type; }
    bool acceptWord(const char *w)
    {
        if (!peekWord(w))
            return false;
        ++m_i;
        return true;
    }
    void expectWord(const char *w)
    {
        if (!acceptWord(w))
            fail(std::string("expected \"") + w + "\"");
    }
    void expect(Token::Type type, const char *what)
    {
        if (!peek(type))
            fail(std::string("expected ") + what);
        ++m_i;
    }
    // Takes a bare or a quoted token, whereas word() insists on a bare one and string() on a
    // quoted one.
    std::string name(const char *what)
    {
        if (atEnd() || (m_t[m_i].type != Token::Word && m_t[m_i].type != Token::String))
            fail(std::string("expected ") + what);
        return m_t[m_i++].text;
    }
    std::string word(const char *what)
    {
        if (atEnd() || m_t[m_i].type != Token::Word)
            fail(std::string("expected ") + what);
        return m_t[m_i++].text;
    }
    std::string string(const char *what)
    {
        if (atEnd() || m_t[m_i].type != Token::String)
            fail(std::string("expected ") + what + " as a quoted string");
        return m_t[m_i++].text;
    }
    int number(const char *what)
    {
        const std::string w = word(what);
        // The digits are checked first because std::stoi alone would accept a sign and read "12x"
        // as 12.
        for (char c : w)
            if (c < '0' || c > '9')
                fail(std::string("expected a number for ") + what);
        return std::stoi(w);
    }
    // Closes a statement. Where a statement leaves this call out, it must consume the whole line
    // itself, or leftover tokens would go unnoticed.
    void done()
    {
        if (!atEnd())
            fail("unexpected \"" + m_t[m_i].text + "\"");
    }
    // Callers rely on this not returning: they use the checked value straight afterwards, as
    // expectLine() does with its slot pointer.
    [[noreturn]] void fail(const std::string &message) const { throw Error{m_loc, message}; }

private:
    std::vector<Token> m_t;
    size_t m_i = 0;
    Loc m_loc;
};

const std::map<std::string, VKind> &valueWords()
{
    static const std::map<std::string, VKind> words = {
        {"text", VKind::Text}, {"int16", VKind::Int16}, {"int32", VKind::Int32}, {"int64", VKind::Int64},
        {"byte", VKind::Byte}, {"double", VKind::Double}, {"boolean", VKind::Boolean},
        {"dateTime", VKind::DateTime}, {"decimal", VKind::Decimal}, {"anyType", VKind::AnyType},
        {"xml", VKind::Xml}};
    return words;
}

// Each word has its own bit, and whether a combination makes sense is not checked here. "text" is
// also a value word, so in "field X: text text" the first is the value and the second the flag.
const std::map<std::string, unsigned> &occurrenceWords()
{
    static const std::map<std::string, unsigned> words = {
        {"optional", Optional}, {"unbounded", Unbounded}, {"nillable", Nillable}, {"unqualified", Unqualified},
        {"attribute", Attribute}, {"text", TextContent}, {"any", Any}, {"ref", Ref}, {"qualified", Qualified}};
    return words;
}

// Reads "a:Foo" as alias "a" and name "Foo"; a plain "Foo" leaves the alias empty. decl stays
// null, since the target may stand in a line or file not read yet.
TypeRef typeRef(Cursor &c)
{
    TypeRef r;
    r.loc = c.loc();
    r.name = c.name("a type name");
    if (c.peek(Token::Colon)) {
        c.expect(Token::Colon, "\":\"");
        r.alias = r.name;
        r.name = c.name("a type name after \":\"");
    }
    return r;
}

bool isValueWord(const std::string &w)
{
    return valueWords().count(w) != 0;
}

// An unquoted value word wins over a type of the same name, so such a type has to be quoted to be
// referenced. For example, array of int32 item "Id" gives kind ArrayOf, itemKind Int32 and
// itemName "Id".
Value value(Cursor &c)
{
    Value v;
    if (c.acceptWord("array")) {
        c.expectWord("of");
        v.kind = VKind::ArrayOf;
        if (c.peek(Token::Word)) {
            // value word or type name
            Cursor probe = c;
            // The word is read from the copy because typeRef() must still find it in c when it
            // turns out to be a type name.
            const std::string w = probe.word("a value");
            if (isValueWord(w)) {
                v.itemKind = valueWords().at(c.word("a value"));
                if (v.itemKind == VKind::DateTime || v.itemKind == VKind::Decimal || v.itemKind == VKind::Xml)
                    c.fail("arrays of dateTime, decimal or xml are not supported");
            } else {
                v.itemKind = VKind::Ref;
                v.ref = typeRef(c);
            }
        } else {
            // A quoted item is a type name even if its text equals a value word.
            v.itemKind = VKind::Ref;
            v.ref = typeRef(c);
        }
        if (c.acceptWord("item")) {
            v.hasItemName = true;
            v.itemName = c.string("the item name");
        }
        if (c.acceptWord("as"))
            v.as = typeRef(c);
        return v;
    }
    if (c.peek(Token::Word)) {
        Cursor probe = c;
        const std::string w = probe.word("a value");
        auto it = valueWords().find(w);
        if (it != valueWords().end()) {
            c.word("a value");
            v.kind = it->second;
            return v;
        }
    }
    v.kind = VKind::Ref;
    v.ref = typeRef(c);
    return v;
}

// Stops at a stop word or at the first token that is not a word and leaves it for the caller.
// "optional nillable" gives 1 | 4 = 5; no words give 0.
unsigned occurrences(Cursor &c, const std::vector<std::string> &stopWords = {})
{
    unsigned flags = 0;
    while (!c.atEnd() && c.peek(Token::Word)) {
        bool stop = false;
        for (const auto &s : stopWords)
            if (c.peekWord(s.c_str()))
                stop = true;
        if (stop)
            break;
        const std::string w = c.word("an occurrence word");
        auto it = occurrenceWords().find(w);
        if (it == occurrenceWords().end())
            c.fail("unknown occurrence word \"" + w + "\"");
        // Since each word owns one bit, a bit that is already set means the word is repeated.
        if (flags & it->second)
            c.fail("occurrence word \"" + w + "\" given twice");
        flags |= it->second;
    }
    return flags;
}

// Accepts a quoted literal, a root name, or a root name followed by "+" and a quoted text. A
// literal leaves root empty. The root is not looked up, so its definition may be read later.
NsExpr nsExpr(Cursor &c)
{
    NsExpr e;
    e.loc = c.loc();
    if (c.peek(Token::String)) {
        e.text = c.string("a namespace");
        return e;
    }
    e.root = c.word("a namespace root or string");
    if (c.peek(Token::Plus)) {
        c.expect(Token::Plus, "\"+\"");
        e.text = c.string("the text after \"+\"");
    }
    return e;
}

// "itemnames" is required for a unit and refused for a namespace. "simple" may be left out in both
// cases, and its total then stays 0.
Expect expectLine(Cursor &c, bool unit)
{
    Expect e;
    e.given = true;
    e.loc = c.loc();
    // The totals start at 0, so a separate mark is needed to tell a stated 0 from a missing total.
    bool seen[5] = {};
    while (!c.atEnd()) {
        const std::string key = c.word("types, arrays, enums, simple or itemnames");
        int *slot = nullptr;
        int index = 0;
        if (key == "types") slot = &e.types, index = 0;
        else if (key == "arrays") slot = &e.arrays, index = 1;
        else if (key == "enums") slot = &e.enums, index = 2;
        else if (key == "simple") slot = &e.simples, index = 3;
        else if (key == "itemnames" && unit) slot = &e.itemnames, index = 4;
        else c.fail("unknown total \"" + key + "\"");
        if (seen[index])
            c.fail("total \"" + key + "\" given twice");
        seen[index] = true;
        *slot = c.number(key.c_str());
    }
    if (!seen[0] || !seen[1] || !seen[2] || (unit && !seen[4]))
        c.fail(unit ? "expect needs types, arrays, enums and itemnames" : "expect needs types, arrays and enums");
    return e;
}

// One instance reads one file. m_ns or m_unit is set once and stays until the end of the file, and
// never both. m_enum, m_type, m_op and m_iface point to the open blocks; m_op is set only while
// m_iface is.
class Parser
{
public:
    Parser(const std::string &path, Model &model) : m_path(path), m_model(model) {}

    void run()
    {
        std::ifstream in(m_path, std::ios::binary);
        if (!in)
            throw Error{Loc{m_path, 0}, "cannot read the file"};
        std::string line;
        int number = 0;
        while (std::getline(in, line)) {
            // Counted before empty lines are skipped, so that errors name the real line.
            ++number;
            Loc loc{m_path, number};
            auto tokens = tokenize(line, loc);
            if (tokens.empty())
                continue;
            statement(Cursor(std::move(tokens), loc));
        }
        // Blocks cannot continue in another file, because the next Parser starts with nothing
        // open.
        if (m_type || m_enum)
            throw Error{Loc{m_path, number}, "\"end\" missing at the end of the file"};
        if (m_op || m_iface)
            throw Error{Loc{m_path, number}, "\"end\" missing at the end of the file"};
    }

private:
    // Handles one line. Open blocks are tested before the top-level words, and the operation
    // before the interface, because m_iface stays set while an operation is open. That order makes
    // "end" close the innermost block.
    void statement(Cursor c)
    {
        if (m_enum) {
            if (c.acceptWord("end")) {
                c.done();
                m_enum = nullptr;
                return;
            }
            // A line may hold several values and the list may run over many lines. Only a bare
            // "end" at the start of a line closes it, so a value of that name must be quoted
            // there.
            while (!c.atEnd())
                m_enum->values.push_back(c.name("an enumeration value"));
            return;
        }
        if (m_type) {
            if (c.acceptWord("end")) {
                c.done();
                m_type = nullptr;
                return;
            }
            c.expectWord("field");
            Field f;
            f.loc = c.loc();
            f.name = c.name("a field name");
            c.expect(Token::Colon, "\":\" after the field name");
            // The value has to be read before the occurrence words: "field Id: int32 optional"
            // stores Int32 and then flags 1.
            f.value = value(c);
            f.flags = occurrences(c);
            c.done();
            m_type->fields.push_back(std::move(f));
            return;
        }
        if (m_op) {
            if (c.acceptWord("end")) {
                c.done();
                m_op = nullptr;
                return;
            }
            if (c.acceptWord("param")) {
                Param p;
                p.loc = c.loc();
                // Without a direction word the parameter keeps Dir::In. A parameter that is itself
                // called in, var or out must be quoted, or its name is taken as the direction.
                if (c.acceptWord("in")) p.dir = Dir::In;
                else if (c.acceptWord("var")) p.dir = Dir::Var;
                else if (c.acceptWord("out")) p.dir = Dir::Out;
                p.name = c.name("a parameter name");
                c.expect(Token::Colon, "\":\" after the parameter name");
                paramTail(c, p);
                m_op->params.push_back(std::move(p));
                return;
            }
            if (c.acceptWord("result")) {
                if (m_op->hasResult)
                    c.fail("second result of operation " + m_op->name);
                Param p;
                p.loc = c.loc();
                // Only a quoted name is taken; a bare word fails at the colon check below.
                if (c.peek(Token::String)) {
                    p.name = c.string("the result name");
                    m_op->resultNamed = true;
                }
                c.expect(Token::Colon, "\":\" before the result value");
                paramTail(c, p);
                m_op->hasResult = true;
                m_op->result = std::move(p);
                return;
            }
            c.fail("expected param, result or end");
        }
        if (m_iface) {
            if (c.acceptWord("end")) {
                c.done();
                m_iface = nullptr;
                return;
            }
            if (c.acceptWord("namespace")) {
                m_iface->nsExpr = nsExpr(c);
                c.done();
                // The four settings mark the bits 1, 2, 4 and 8 and may come in any order. The
                // first operation needs them all: 1 + 2 + 4 + 8 = 15.
                m_ifaceSeen |= 1;
            } else if (c.acceptWord("encoding")) {
                // A bare none means no encoding but still counts as given, so an interface has to
                // state its choice.
                if (c.acceptWord("none")) {
                    m_iface->hasEncoding = false;
                } else {
                    m_iface->hasEncoding = true;
                    m_iface->encoding = c.string("the encoding");
                }
                c.done();
                m_ifaceSeen |= 2;
            } else if (c.acceptWord("action")) {
                m_iface->actionExpr = nsExpr(c);
                c.done();
                m_ifaceSeen |= 4;
            } else if (c.acceptWord("style")) {
                const std::string s = c.word("document, rpc, httpget or httppost");
                if (s == "document") m_iface->style = Style::Document;
                else if (s == "rpc") m_iface->style = Style::Rpc;
                else if (s == "httpget") m_iface->style = Style::HttpGet;
                else if (s == "httppost") m_iface->style = Style::HttpPost;
                else c.fail("unknown style \"" + s + "\"");
                c.done();
                m_ifaceSeen |= 8;
            } else if (c.acceptWord("operation")) {
                if (m_ifaceSeen != 15)
                    c.fail("interface needs namespace, encoding, action and style before its operations");
                Operation op;
                op.loc = c.loc();
                op.name = c.name("an operation name");
                if (c.acceptWord("external"))
                    op.external = c.string("the external name");
                c.done();
                for (const auto &o : m_iface->ops)
                    if (o.name == op.name)
                        c.fail("operation " + op.name + " declared twice");
                m_iface->ops.push_back(std::move(op));
                // The pointer is taken after push_back, which may move the elements. It stays
                // valid because no other operation can be added until "end" has cleared it.
                m_op = &m_iface->ops.back();
            } else {
                c.fail("expected namespace, encoding, action, style, operation or end");
            }
            return;
        }
        if (c.acceptWord("root")) {
            const std::string name = c.word("the root name");
            const std::string uri = c.string("the root URI");
            c.done();
            // Roots belong to the Model, so a second definition fails even in another file or with
            // the same URI.
            if (m_model.roots.count(name))
                c.fail("root " + name + " defined twice (first at " + m_model.rootLocs[name].str() + ")");
            m_model.roots[name] = uri;
            m_model.rootLocs[name] = c.loc();
            return;
        }
        if (c.acceptWord("namespace")) {
            if (m_ns || m_unit)
                c.fail("a file holds one namespace or one unit");
            const std::string alias = c.word("the namespace alias");
            // The tokenizer sees "=" as part of a word, so it needs a blank before it, and one
            // after it unless a quoted string follows.
            if (c.peek(Token::Word) && c.peekWord("="))
                c.word("=");
            else
                c.fail("expected \"=\" after the alias");
            NsExpr e = nsExpr(c);
            c.done();
            auto it = m_model.byAlias.find(alias);
            if (it != m_model.byAlias.end()) {
                // Compares the expressions as written. A root plus text and a literal that spell
                // the same URI count as different, because roots are not resolved here.
                if (it->second->expr.root != e.root || it->second->expr.text != e.text)
                    c.fail("namespace " + alias + " is declared with another URI at " + it->second->loc.str());
                m_ns = it->second;
            } else {
                auto ns = std::make_unique<Namespace>();
                ns->alias = alias;
                ns->expr = e;
                ns->loc = c.loc();
                // The first file that names the alias fixes the position; later files with the
                // same alias add to this entry.
                ns->order = int(m_model.namespaces.size());
                m_ns = ns.get();
                m_model.byAlias[alias] = m_ns;
                m_model.namespaces.push_back(std::move(ns));
            }
            return;
        }
        if (c.acceptWord("unit")) {
            if (m_ns || m_unit)
                c.fail("a file holds one namespace or one unit");
            auto u = std::make_unique<Unit>();
            u->name = c.word("the unit name");
            u->loc = c.loc();
            c.done();
            for (const auto &other : m_model.units)
                if (other->name == u->name)
                    c.fail("unit " + u->name + " declared twice (" + other->loc.str() + ")");
            // Taken before the move below, which empties u. The unit itself stays at its heap
            // address when the vector grows.
            m_unit = u.get();
            m_model.units.push_back(std::move(u));
            return;
        }
        if (c.acceptWord("expect")) {
            // The totals are allowed once per unit or namespace. A namespace spread over several
            // files shares one Expect, so only one of those files may give them.
            if (m_unit) {
                if (m_unit->expect.given)
                    c.fail("expect given twice for unit " + m_unit->name);
                m_unit->expect = expectLine(c, true);
            } else if (m_ns) {
                if (m_ns->expect.given)
                    c.fail("expect given twice for namespace " + m_ns->alias + " (first at " + m_ns->expect.loc.str() + ")");
                m_ns->expect = expectLine(c, false);
            } else {
                c.fail("expect before namespace or unit");
            }
            return;
        }
        if (m_unit) {
            if (c.acceptWord("register")) {
                // Several register lines add to one list, in the order read.
                while (!c.atEnd())
                    m_unit->registers.push_back(typeRef(c));
                return;
            }
            if (c.acceptWord("interface")) {
                Interface i;
                i.loc = c.loc();
                i.name = c.name("the interface name");
                c.done();
                // The current unit is already in m_model.units, so this loop also finds repeats
                // within it.
                for (const auto &u : m_model.units)
                    for (const auto &other : u->interfaces)
                        if (other.name == i.name)
                            c.fail("interface " + i.name + " declared twice (" + other.loc.str() + ")");
                m_unit->interfaces.push_back(std::move(i));
                m_iface = &m_unit->interfaces.back();
                // Cleared so that a second interface in the file cannot pass the settings check
                // with the marks of the first.
                m_ifaceSeen = 0;
                return;
            }
            c.fail("expected expect, register or interface");
        }
        if (!m_ns)
            c.fail("expected root, namespace or unit");
        declaration(c);
    }

    // Reads what follows the colon of a parameter or result. "ns" and "item" are stop words, as
    // occurrences() would otherwise reject them as unknown. An "item" directly after an array's
    // type is consumed by value() and becomes the array's item name; it reaches p.item only when
    // something else, such as an occurrence word, stands between.
    void paramTail(Cursor &c, Param &p)
    {
        p.value = value(c);
        p.flags = occurrences(c, {"ns", "item"});
        while (!c.atEnd()) {
            if (c.acceptWord("ns")) {
                p.hasNs = true;
                if (c.peek(Token::String)) {
                    p.nsExpr = nsExpr(c);
                } else {
                    // A word followed by "+" is a namespace expression. A word alone goes to
                    // nsAlias unresolved, because the text does not show whether it is an alias or
                    // a root.
                    Cursor probe = c;
                    probe.word("alias");
                    if (probe.peek(Token::Plus))
                        p.nsExpr = nsExpr(c);
                    else
                        p.nsAlias = c.word("a namespace alias or root");
                }
            } else if (c.acceptWord("item")) {
                p.hasItem = true;
                p.item = c.string("the item name");
            } else {
                c.fail("expected ns or item");
            }
        }
    }

    // Needs m_ns, which statement() has checked. Names are unique across all kinds of declaration
    // in a namespace, also over several files. The Model owns the Decl, while the namespace keeps
    // plain pointers for lookup by name and for the order of declaration.
    Decl *newDecl(Cursor &c, DeclKind kind)
    {
        auto d = std::make_unique<Decl>();
        d->kind = kind;
        d->loc = c.loc();
        d->name = c.name("a type name");
        d->ns = m_ns;
        auto it = m_ns->byName.find(d->name);
        if (it != m_ns->byName.end())
            c.fail("\"" + d->name + "\" declared twice in namespace " + m_ns->alias + " (first at " + it->second->loc.str() + ")");
        Decl *raw = d.get();
        m_ns->byName[raw->name] = raw;
        m_ns->decls.push_back(raw);
        m_model.decls.push_back(std::move(d));
        return raw;
    }

    // "type" and "enum" leave a block open for the lines that follow; "array" and "simple" are
    // complete on their line.
    void declaration(Cursor &c)
    {
        if (c.acceptWord("type")) {
            Decl *d = newDecl(c, DeclKind::Type);
            // "extends" and "element" may come in either order, and this loop uses up the line, so
            // no done() is needed.
            while (!c.atEnd()) {
                if (c.acceptWord("extends")) {
                    if (d->base)
                        c.fail("second base type");
                    d->base = typeRef(c);
                } else if (c.acceptWord("element")) {
                    d->element = true;
                } else {
                    c.fail("expected extends, element or the end of the line");
                }
            }
            m_type = d;
            return;
        }
        if (c.acceptWord("array")) {
            Decl *d = newDecl(c, DeclKind::Array);
            c.expectWord("of");
            Cursor probe = c;
            const std::string w = probe.name("the item value");
            if (isValueWord(w)) {
                d->item.kind = valueWords().at(c.word("the item value"));
                if (d->item.kind == VKind::DateTime || d->item.kind == VKind::Decimal || d->item.kind == VKind::Xml)
                    c.fail("arrays of dateTime, decimal or xml are not supported");
            } else {
                d->item.kind = VKind::Ref;
                d->item.ref = typeRef(c);
            }
            if (c.acceptWord("item"))
                d->itemName = c.string("the item name");
            c.done();
            return;
        }
        if (c.acceptWord("enum")) {
            Decl *d = newDecl(c, DeclKind::Enum);
            // expected stays -1 when no number is given, which keeps a stated 0 distinct.
            if (c.acceptWord("expect"))
                d->expected = c.number("the number of values");
            c.done();
            m_enum = d;
            return;
        }
        if (c.acceptWord("simple")) {
            Decl *d = newDecl(c, DeclKind::Simple);
            const std::string w = c.word("a value word");
            // The test also protects the at() below, which would throw std::out_of_range instead
            // of an Error with a line.
            if (!isValueWord(w) || w == "xml")
                c.fail("a simple type is one of the value words");
            d->simpleKind = valueWords().at(w);
            c.done();
            return;
        }
        c.fail("expected type, array, enum, simple or expect");
    }

    std::string m_path;
    Model &m_model;
    Namespace *m_ns = nullptr;
    Unit *m_unit = nullptr;
    Decl *m_type = nullptr;
    Decl *m_enum = nullptr;
    Interface *m_iface = nullptr;
    Operation *m_op = nullptr;
    int m_ifaceSeen = 0;
};

} // namespace

// Call it for each file with the same Model: that is how parts of a namespace join and repeats
// across files are found.
void parseFile(const std::string &path, Model &model)
{
    Parser(path, model).run();
}

} // namespace soapgen
