#include "command_line/help_format.h"

#include <cstdio>
#include <cstdlib>
#include <sstream>

namespace {

constexpr int line_width = 80;
constexpr int description_indent = 8;

// Words of `text` in lines of at most line_width columns, each indented by `indent`.
std::string wrap(const std::string &text, int indent) {
    std::istringstream words(text);
    std::string out, line, word;
    while (words >> word) {
        if (!line.empty() && indent + line.size() + 1 + word.size() > std::size_t(line_width)) {
            out += std::string(indent, ' ') + line + "\n";
            line.clear();
        }
        line += (line.empty() ? "" : " ") + word;
    }
    if (!line.empty())
        out += std::string(indent, ' ') + line + "\n";
    return out;
}

class manual_formatter : public CLI::Formatter {
  public:
    std::string make_option(const CLI::Option *opt, bool is_positional) const override {
        std::string name = make_option_name(opt, is_positional) + make_option_opts(opt);
        name.erase(name.find_last_not_of(' ') + 1);
        return "  " + name + "\n" + wrap(make_option_desc(opt), description_indent);
    }
    std::string make_option_opts(const CLI::Option *opt) const override {
        if (opt->get_positional() || opt->get_type_size() == 0)
            return "";
        return " " + opt->get_type_name();
    }
    std::string make_description(const CLI::App *app) const override {
        std::string out;
        std::istringstream paragraphs(app->get_description());
        for (std::string paragraph; std::getline(paragraphs, paragraph);)
            out += wrap(paragraph, 0);
        return out + "\n";
    }
};

} // namespace

void use_manual_help(CLI::App &app) {
    app.formatter(std::make_shared<manual_formatter>());
}

std::string try_help(const std::string &program) {
    return "try '" + program + " --help'";
}

void parse_or_exit(CLI::App &app, int argc, char **argv) {
    try {
        app.parse(argc, argv);
    } catch (const CLI::Success &help_or_version) {
        std::exit(app.exit(help_or_version));
    } catch (const CLI::ExtrasError &) {
        std::string extras;
        for (const std::string &arg : app.remaining())
            extras += (extras.empty() ? "'" : ", '") + arg + "'";
        std::fprintf(stderr, "%s: unknown option or argument %s; %s\n", app.get_name().c_str(),
                     extras.c_str(), try_help(app.get_name()).c_str());
        std::exit(2);
    } catch (const CLI::ParseError &error) {
        std::fprintf(stderr, "%s: %s; %s\n", app.get_name().c_str(), error.what(),
                     try_help(app.get_name()).c_str());
        std::exit(2);
    }
}
