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
    const auto fail = [&](UsageProblem problem) {
      request.problem = problem;
      request.argument = argument;
      return request;
    };
    if (!options_end && Is(argument, "--")) {
      options_end = true;
    } else if (!options_end && (Is(argument, "--json") || Is(argument, "--tables"))) {
      if (format_given) return fail(UsageProblem::kTwoFormats);
      format_given = true;
      request.format = Is(argument, "--json") ? ChainFormat::kJson : ChainFormat::kTables;
    } else if (!options_end && std::string_view(argument).starts_with("--algorithm")) {
      const std::string_view option(argument);
      const char* name = nullptr;
      if (option == "--algorithm") {
        if (i + 1 == argc) return fail(UsageProblem::kNoMethodName);
        name = argv[++i];
      } else if (option.starts_with("--algorithm=")) {
        name = argument + std::string_view("--algorithm=").size();
      } else {
        return fail(UsageProblem::kUnknownOption);
      }
      if (algorithm_given) return fail(UsageProblem::kSecondMethod);
      algorithm_given = true;
      if (Is(name, "dp")) {
        request.algorithm = Method::kDp;
      } else if (Is(name, "hu-shing")) {
        request.algorithm = Method::kHuShing;
      } else {
        request.problem = UsageProblem::kUnknownMethod;
        request.argument = name;
        return request;
      }
    } else if (!options_end && argument[0] == '-' && argument[1] != '\0') {
      return fail(UsageProblem::kUnknownOption);
    } else {
      if (file_given) return fail(UsageProblem::kSecondFile);
      file_given = true;
      request.file = argument;
    }
  }
  return request;
}

}  // namespace matchain
