/*
 * Turns the argument list into a HostOptions in one pass from left to right. Plain flags are set
 * directly, while options with a value are looked up in a table whose entries check the text and
 * store it. The first bad argument stops the pass with a message. Rules that span several options
 * are checked after the pass, so the order of the arguments does not matter to them.
 */
#include "hosts/desktop/HostOptions.h"

#include <cerrno>
#include <cstdlib>
#include <functional>
#include <map>

namespace host {
namespace {

// The number must run to the end of the text, so "12x" fails. strtoll sets errno on overflow but
// does not clear it on success, hence the reset first. Empty text is refused up front because
// strtoll need not report it as an error.
bool toLong(const std::string& s, long long& out) {
    if (s.empty()) return false;
    char* end = nullptr;
    errno = 0;
    out = std::strtoll(s.c_str(), &end, 10);
    return errno == 0 && *end == '\0';
}

// Splits at the first 'x': "480x720" gives 480 and 720, while "480x720x2" fails because "720x2" is
// no number. Both sides must lie in 16..8192, and w and h are written only once both have passed.
bool parseSize(const std::string& s, int& w, int& h) {
    auto x = s.find('x');
    long long a = 0, b = 0;
    if (x == std::string::npos || !toLong(s.substr(0, x), a) || !toLong(s.substr(x + 1), b)) return false;
    if (a < 16 || b < 16 || a > 8192 || b > 8192) return false;
    w = int(a);
    h = int(b);
    return true;
}

using Setter = std::function<bool(HostOptions&, const std::string&)>;

// The table is built on the first call and shared by later ones. A setter returns false to reject
// its value, and some store the value before judging it.
const std::map<std::string, Setter>& valueOptions() {
    static const std::map<std::string, Setter> opts = {
        {"--size", [](HostOptions& o, const std::string& v) { return parseSize(v, o.width, o.height); }},
        {"--data",
         [](HostOptions& o, const std::string& v) {
             o.dataDir = v;
             return !v.empty();
         }},
        {"--assets",
         [](HostOptions& o, const std::string& v) {
             o.assetDir = v;
             return !v.empty();
         }},
        {"--overlay",
         [](HostOptions& o, const std::string& v) {
             o.overlayDir = v;
             return !v.empty();
         }},
        {"--script",
         [](HostOptions& o, const std::string& v) {
             o.script = v;
             return !v.empty();
         }},
        {"--seed",
         [](HostOptions& o, const std::string& v) {
             long long n = 0;
             bool ok = toLong(v, n);
             o.seed = long(n);
             return ok;
         }},
        {"--time",
         [](HostOptions& o, const std::string& v) {
             long long n = 0;
             bool ok = toLong(v, n);
             o.time = n;
             return ok;
         }},
        {"--level",
         [](HostOptions& o, const std::string& v) {
             long long n = 0;
             bool ok = toLong(v, n) && n >= 0 && n < 1000;
             o.level = int(n);
             return ok;
         }},
        {"--purchases",
         [](HostOptions& o, const std::string& v) {
             static const std::map<std::string, PurchasePolicy> p = {{"manual", PurchasePolicy::Manual},
                                                                     {"accept", PurchasePolicy::Accept},
                                                                     {"decline", PurchasePolicy::Decline}};
             auto it = p.find(v);
             if (it == p.end()) return false;
             o.purchases = it->second;
             return true;
         }},
    };
    return opts;
}

} // namespace

// After a false return `out` may be partly filled, even with the rejected value. A repeated option
// overwrites the earlier one: "--seed 1 --seed 2" leaves 2.
bool HostOptions::parse(const std::vector<std::string>& args, HostOptions& out, std::string& error) {
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "--headless") {
            out.headless = true;
        } else if (a == "--no-render") {
            out.noRender = true;
        } else if (a == "--demo") {
            out.demo = true;
        } else if (auto it = valueOptions().find(a); it != valueOptions().end()) {
            if (i + 1 >= args.size()) {
                error = a + " needs a value";
                return false;
            }
            // Stepping i here keeps the value from being read as the next option. It is taken as
            // it stands, so "--data --demo" names a folder called "--demo".
            const std::string& v = args[++i];
            if (!it->second(out, v)) {
                error = "bad value '" + v + "' for " + a;
                return false;
            }
        } else {
            error = "unknown option '" + a + "'";
            return false;
        }
    }
    // --no-render implies a headless run: there is no window without rendering.
    if (out.noRender) out.headless = true;
    // Tested after the implication above, so --no-render without a script is refused as well.
    if (out.headless && out.script.empty()) {
        error = "--headless needs --script FILE";
        return false;
    }
    return true;
}

const char* HostOptions::usage() {
    return "usage: vorelund [--size WxH] [--data DIR] [--assets DIR] [--overlay DIR] [--seed N] [--time "
           "EPOCH] [--level N]\n"
           "                [--purchases manual|accept|decline] [--headless] [--no-render] [--script FILE]\n"
           "                [--demo]   (the host's demo scene instead of the game)\n";
}

} // namespace host
