/*
 * Parses the command line in one pass over the arguments, then checks what can only be judged once
 * all of them are known. Options that take a value pull the following argument through a shared
 * lambda, and numbers and lists go through two strict parsers that refuse partial matches. Whether
 * a number names an existing film is left to buildDataSet, since the films are not read yet.
 */
#include "tools/mkdataset/options.h"

#include <charconv>

namespace mkdataset {

namespace {

// The whole text must be a number: "12x", "+5" and " 5" fail, as do values that overflow int. out
// may already be changed when the result is false.
bool parseNumber(std::string_view text, int max, int& out) {
  if (text.empty()) return false;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
  return ec == std::errc() && end == text.data() + text.size() && out >= 0 && out <= max;
}

}  // namespace

// "1-3,7" gives 1, 2, 3, 7, in the order written and with duplicates kept. On false, out holds the
// items before the bad one.
bool parseNumberList(const std::string& text, std::vector<int>& out, std::string& error) {
  out.clear();
  std::string_view rest = text;
  while (!rest.empty()) {
    const std::size_t comma = rest.find(',');
    const std::string_view item = rest.substr(0, comma);
    // Without the npos case, comma + 1 would wrap to 0 and the loop would never end.
    rest.remove_prefix(comma == std::string_view::npos ? rest.size() : comma + 1);
    const std::size_t dash = item.find('-');
    int from = 0, to = 0;
    // A single number becomes a range of itself. "5-2" fails on from <= to, and "-5" on its empty
    // left side.
    const bool ok = dash == std::string_view::npos
                        ? parseNumber(item, 65535, from) && (to = from, true)
                        : parseNumber(item.substr(0, dash), 65535, from) &&
                              parseNumber(item.substr(dash + 1), 65535, to) && from <= to;
    if (!ok) {
      error = "bad list item \"" + std::string(item) + "\" (numbers 0..65535, ranges A-B)";
      return false;
    }
    for (int n = from; n <= to; ++n) out.push_back(n);
  }
  return true;
}

bool parseOptions(const std::vector<std::string>& args, Options& options, std::string& error) {
  std::vector<std::string> positional;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    // Takes the next argument whatever it looks like, even one starting with "-". The advance of i
    // makes the loop skip it, while a stays bound to the option's own name for later messages.
    auto value = [&](std::string& out) {
      if (i + 1 >= args.size()) {
        error = a + " needs a value";
        return false;
      }
      out = args[++i];
      return true;
    };
    auto list = [&](std::vector<int>& out) {
      std::string v;
      return value(v) && parseNumberList(v, out, error);
    };
    std::string v;
    if (a == "--help" || a == "-h") {
      options.help = true;
    } else if (a == "--synthetic") {
      if (!value(v)) return false;
      if (!parseNumber(v, 65535, options.synthetic)) {
        error = "--synthetic needs a number 0..65535";
        return false;
      }
    } else if (a == "--delete") {
      if (!list(options.deleted)) return false;
    } else if (a == "--order") {
      // emplace sets the optional before parsing, so an empty list still counts as a given order
      // and is not replaced by the default one.
      if (!list(options.order.emplace())) return false;
    } else if (a == "--reverse") {
      options.reverse = true;
    } else if (a == "--header") {
      int h = 0;
      if (!value(v)) return false;
      if (!parseNumber(v, 65535, h)) {
        error = "--header needs a number 0..65535";
        return false;
      }
      options.header = h;
    } else if (a == "--control-raw") {
      if (!list(options.controlRaw.emplace())) return false;
    } else if (a == "--no-control") {
      options.noControl = true;
    } else if (a == "--placeholder") {
      int p = 0;
      if (!value(v)) return false;
      if (v == "zero") {
        options.placeholder = 0;
      } else if (parseNumber(v, 65535, p) && p >= 1) {
        options.placeholder = p;
      } else {
        error = "--placeholder needs a film number or \"zero\"";
        return false;
      }
    } else if (a == "--cut") {
      options.cut = true;
    } else if (a == "--force") {
      options.force = true;
    } else if (a.size() > 1 && a[0] == '-' && a != "-") {
      error = "unknown option " + a;
      return false;
    } else {
      positional.push_back(a);
    }
  }
  // Help needs no NAME, so it returns before the positional arguments are counted.
  if (options.help) return true;
  if (positional.empty() || positional.size() > 2) {
    error = "expected NAME and at most one INPUT";
    return false;
  }
  options.name = positional[0];
  if (positional.size() == 2) options.input = positional[1];
  // The three list options count as one choice because they combine: --order with --header gives 1
  // and passes, --no-control with --reverse gives 2 and is refused.
  const int controlChoices = (options.controlRaw ? 1 : 0) + (options.noControl ? 1 : 0) +
                             (options.order || options.reverse || options.header ? 1 : 0);
  if (controlChoices > 1) {
    error = "--control-raw and --no-control exclude each other and --order/--reverse/--header";
    return false;
  }
  return true;
}

}  // namespace mkdataset
