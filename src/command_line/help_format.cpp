/*
 * Shapes the help of a CLI11 program and turns its parse failures into one line on standard error.
 * use_manual_help installs the formatter and has to run before parsing, since --help is printed
 * from within parse_or_exit. When a parse throws, reason() picks the words by the error's type
 * and, for the library's own errors, by the option that option_named_in finds in the message. The
 * value_words map passed by the caller supplies what each option takes.
 */
#include "command_line/help_format.h"
#include "command_line/quoted.h"

#include <cctype>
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
        // The 1 is the blank before the word. With an indent of 8, a line of 60 and a word of 11
        // make exactly 80 and fit; a word of 12 starts a new line. A word too long for any line
        // stands alone, unbroken.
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
        // An empty type name would leave the blank that make_option_opts puts before it; it is cut
        // here.
        name.erase(name.find_last_not_of(' ') + 1);
        return "  " + name + "\n" + wrap(make_option_desc(opt), description_indent);
    }
    std::string make_option_opts(const CLI::Option *opt) const override {
        // A type size of 0 marks a switch, which has no value to name.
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
    std::string make_footer(const CLI::App *app) const override {
        const std::string footer = app->get_footer();
        return footer;
    }
};

// The option an error of the option library is about: the longest of the app's option names
// that its message holds as a whole word.
const CLI::Option *option_named_in(const CLI::App &app, const std::string &message) {
    const CLI::Option *found = nullptr;
    std::size_t length = 0;
    const auto word_char = [](char c) {
        return std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_';
    };
    for (const CLI::Option *opt : app.get_options()) {
        const std::string name = opt->get_name();
        for (auto at = message.find(name); at != std::string::npos;
             at = message.find(name, at + 1)) {
            // In a message about --record-fps, the name --record is not whole, since a dash
            // follows it.
            const bool whole =
                (at == 0 || !word_char(message[at - 1])) &&
                (at + name.size() == message.size() || !word_char(message[at + name.size()]));
            if (whole && name.size() > length) {
                found = opt;
                length = name.size();
            }
        }
    }
    return found;
}

// What `opt` takes, as its messages say it.
std::string takes(const CLI::Option &opt, const value_words &words) {
    if (const auto known = words.find(opt.get_name()); known != words.end())
        return known->second;
    return opt.get_type_name();
}

// The reason a parse failed, in the program's own words.
std::string reason(const CLI::App &app, const CLI::ParseError &error, const value_words &words) {
    // Tested first, since this message is already finished and must not be searched for option
    // names.
    if (dynamic_cast<const usage_error *>(&error))
        return error.what();
    if (dynamic_cast<const CLI::ExtrasError *>(&error)) {
        std::string extras;
        for (const std::string &arg : app.remaining())
            extras += (extras.empty() ? "" : ", ") + in_quotes(arg);
        return "unknown option or argument " + extras;
    }
    // Null when the message names none of the app's options, which leaves only a general sentence
    // to print.
    const CLI::Option *opt = option_named_in(app, error.what());
    if (!opt)
        return "the command line cannot be read";
    const std::string name = opt->get_name();
    if (dynamic_cast<const CLI::RequiredError *>(&error))
        return name + " must be given: " + opt->get_description();
    // A switch given a value it cannot take, like --headless=maybe.
    if (opt->get_expected_max() == 0)
        return name + " is a switch: give it alone";
    if (dynamic_cast<const CLI::ArgumentMismatch *>(&error))
        return name + " takes " + takes(*opt, words) + ", and was given none";
    return name + " takes " + takes(*opt, words);
}

} // namespace

usage_error::usage_error(const std::string &reason) : CLI::ParseError("usage_error", reason, 2) {}

void use_manual_help(CLI::App &app) {
    app.formatter(std::make_shared<manual_formatter>());
}

std::string try_help(const std::string &program) {
    return "try '" + program + " --help'";
}

void parse_or_exit(CLI::App &app, int argc, char **argv, const value_words &words) {
    try {
        app.parse(argc, argv);
    } catch (const CLI::Success &help_or_version) {
        // CLI::Success derives from CLI::ParseError, so its handler must stand before the other,
        // or --help would end as a usage error. app.exit prints the text and returns the status.
        std::exit(app.exit(help_or_version));
    } catch (const CLI::ParseError &error) {
        std::fprintf(stderr, "%s: %s; %s\n", app.get_name().c_str(),
                     reason(app, error, words).c_str(), try_help(app.get_name()).c_str());
        std::exit(2);
    }
}
