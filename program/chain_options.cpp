/*
 * Scans the arguments after argv[1] once, left to right, and fills a ChainRequest whose defaults
 * stand for whatever is not given. The first usage error ends the scan, so a request with a
 * problem holds only what was read before it. The strings in the result point into argv or at
 * literals, so argv must outlive it.
 */
#include "program/chain_options.h"

namespace matchain {

namespace {

bool Is(const char* argument, std::string_view text) { return argument == text; }

}  // namespace

ChainRequest ChainRequestOf(int argc, const char* const* argv) {
  ChainRequest request;
  bool file_given = false;
  bool format_given = false;
  bool algorithm_given = false;
  bool options_end = false;
  for (int i = 2; i < argc; ++i) {
    const char* const argument = argv[i];
    // Keeps the argument as it was before --algorithm steps i on, so a repeated --algorithm is
    // reported by the option and not by its value.
    const auto fail = [&](std::string_view problem) {
      request.problem = problem;
      request.argument = argument;
      return request;
    };
    if (!options_end && Is(argument, "--")) {
      options_end = true;
    } else if (!options_end && (Is(argument, "--json") || Is(argument, "--tables"))) {
      if (format_given) return fail("--json and --tables are one or the other");
      format_given = true;
      request.format = Is(argument, "--json") ? ChainFormat::kJson : ChainFormat::kTables;
    } else if (!options_end && std::string_view(argument).starts_with("--algorithm")) {
      const std::string_view option(argument);
      const char* name = nullptr;
      if (option == "--algorithm") {
        if (i + 1 == argc) return fail("names no method: dp or hu-shing");
        name = argv[++i];
      } else if (option.starts_with("--algorithm=")) {
        // Points into the same argument, so the name stays null-terminated; "--algorithm=" gives
        // an empty name, refused below as unknown.
        name = argument + std::string_view("--algorithm=").size();
      } else {
        return fail("an unknown option");
      }
      if (algorithm_given) return fail("a second method; --algorithm is given once");
      algorithm_given = true;
      if (Is(name, "dp")) {
        request.algorithm = Method::kDp;
      } else if (Is(name, "hu-shing")) {
        request.algorithm = Method::kHuShing;
      } else {
        request.problem = "an unknown method; the methods are dp and hu-shing";
        request.argument = name;
        return request;
      }
    } else if (!options_end && argument[0] == '-' && argument[1] != '\0') {
      return fail("an unknown option");
    } else {
      // "-" alone, an empty argument and anything after "--" arrive here as files.
      if (file_given) return fail("a second file; --chain reads one");
      file_given = true;
      request.file = argument;
    }
  }
  return request;
}

}  // namespace matchain
