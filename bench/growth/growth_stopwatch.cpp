// The growth benchmark's harness: for each count of children it writes the window's text
// description and designer file (growth_layout.h), then runs every program on them in
// rounds, rotating which goes first, and times each run from just before the fork to its
// exit, with the peak resident set the kernel reports for it. Prints one Markdown table a
// count: each program's median (min–max), then the first program's median over each
// other's, with the middle half of the rounds' own ratios.
// Usage: growth_stopwatch [--rounds N] [--warmup N] --counts N,N,... --work DIR
//                         NAME=COMMAND...
// COMMAND is split at spaces; {n}, {form}, {ui} and {png} in a word stand for the count, the
// description, the designer file and a picture to write. A run that fails ends the harness.
#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include "growth_layout.h"

namespace {

// One contestant, parsed from a NAME=COMMAND argument. The words keep their placeholders, because
// run_once fills them in afresh for each count. The name also goes into the picture's file name,
// so programs with different names write different pictures.
struct Program {
    std::string name;
    std::vector<std::string> command;
};

// One run's wall time and peak memory. print_table picks either field through a member pointer, so
// both have to stay doubles.
struct Run {
    double ms = 0;
    double resident_mb = 0;
};

std::string replaced(std::string word, const std::string& key, const std::string& value)
{
    // The search resumes after the inserted value, so a value that itself contains the key is not
    // expanded again and the loop ends.
    for (std::size_t at = word.find(key); at != std::string::npos;
         at = word.find(key, at + value.size())) {
        word.replace(at, key.size(), value);
    }
    return word;
}

Run run_once(const Program& program, int count, const std::string& work)
{
    const std::string n = std::to_string(count);
    std::vector<std::string> words;
    for (const std::string& word : program.command) {
        std::string w = replaced(word, "{n}", n);
        // These paths must match the names main gives the files it writes before the first round.
        w = replaced(w, "{form}", work + "/growth_" + n + ".form");
        w = replaced(w, "{ui}", work + "/growth_" + n + ".ui");
        words.push_back(replaced(w, "{png}", work + "/" + program.name + "_" + n + ".png"));
    }
    // The pointers lead into the strings of `words`, so they are collected only once that vector
    // is complete: a later push_back could move the strings and leave them dangling. Doing this
    // before the clock starts also keeps it out of the measured time.
    std::vector<char*> argv;
    for (std::string& word : words) {
        argv.push_back(word.data());
    }
    // execvp finds the end of the arguments by this null pointer.
    argv.push_back(nullptr);
    const auto start = std::chrono::steady_clock::now();
    const pid_t pid = fork();
    if (pid < 0) {
        throw std::runtime_error(std::string("fork: ") + std::strerror(errno));
    }
    if (pid == 0) {
        const int null = open("/dev/null", O_WRONLY);
        // The program's standard output is discarded so that it cannot mix with the Markdown
        // tables; its standard error still shows.
        dup2(null, STDOUT_FILENO);
        execvp(argv[0], argv.data());
        // Reached only when execvp fails. _exit skips the parent's exit handlers and stream
        // buffers copied by the fork, so table text still buffered is not printed twice.
        _exit(127);
    }
    int status = 0;
    rusage usage{};
    // Waiting for this one pid makes the usage figures those of this run alone, not a total over
    // earlier runs.
    if (wait4(pid, &status, 0, &usage) != pid) {
        throw std::runtime_error(std::string("wait4: ") + std::strerror(errno));
    }
    const auto end = std::chrono::steady_clock::now();
    // Death by a signal counts as failure too. The message carries the raw wait status, not the
    // exit code: a command that could not be started exits with 127 and shows as 32512 (127 ×
    // 256).
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        throw std::runtime_error(program.name + " with " + n + " children failed (status " +
                                 std::to_string(status) + ")");
    }
    // Linux reports ru_maxrss in units of 1024 bytes, so 51200 becomes 50.
    return {std::chrono::duration<double, std::milli>(end - start).count(),
            static_cast<double>(usage.ru_maxrss) / 1024.0};
}

// Interpolates linearly between the two nearest sorted values. For 31 values and q = 0.25 the
// position is 7.5, halfway between values[7] and values[8]. The list must not be empty, as size()
// - 1 would wrap around. It is taken by value so that sorting leaves the caller's round order
// intact, which ratio_cell relies on.
double quantile(std::vector<double> values, double q)
{
    std::sort(values.begin(), values.end());
    const double at = q * static_cast<double>(values.size() - 1);
    const auto low = static_cast<std::size_t>(at);
    // Clamped for q = 1 or a single value, where there is no higher neighbour.
    const std::size_t high = std::min(low + 1, values.size() - 1);
    return values[low] + (values[high] - values[low]) * (at - static_cast<double>(low));
}

std::string format(const char* pattern, double value)
{
    char text[64];
    std::snprintf(text, sizeof text, pattern, value);
    return text;
}

std::string cell(const std::vector<double>& values, const char* pattern)
{
    return format(pattern, quantile(values, 0.5)) + " (" +
           format(pattern, *std::min_element(values.begin(), values.end())) + "–" +
           format(pattern, *std::max_element(values.begin(), values.end())) + ")";
}

// Ours' median over the peer's, and the middle half of the rounds' own ratios.
std::string ratio_cell(const std::vector<double>& ours, const std::vector<double>& theirs)
{
    std::vector<double> ratios;
    // Index i is the same round in both lists, so each ratio compares runs made close together in
    // time.
    for (std::size_t i = 0; i < ours.size(); ++i) {
        ratios.push_back(ours[i] / theirs[i]);
    }
    // The leading figure divides the medians and is not the median of the ratios, so it can fall
    // outside the range beside it. Ours 10, 20, 30 against 10, 10, 40 gives 20 / 10 = 2.00×, while
    // the ratios 1, 2 and 0.75 have quartiles 0.88 and 1.50.
    return format("%.2f×", quantile(ours, 0.5) / quantile(theirs, 0.5)) + " (" +
           format("%.2f", quantile(ratios, 0.25)) + "–" + format("%.2f", quantile(ratios, 0.75)) +
           ")";
}

void print_table(int count, const std::vector<Program>& programs,
                 const std::vector<std::vector<Run>>& runs)
{
    std::cout << "#### " << count << " children (" << runs[0].size() << " rounds)\n\n| measure |";
    for (const Program& p : programs) {
        std::cout << ' ' << p.name << " |";
    }
    for (std::size_t i = 1; i < programs.size(); ++i) {
        std::cout << ' ' << programs[0].name << " ÷ " << programs[i].name << " |";
    }
    std::cout << "\n|---|";
    // One column for the measure was written above; P programs and P - 1 ratios remain, so three
    // programs need five more.
    for (std::size_t i = 0; i < 2 * programs.size() - 1; ++i) {
        std::cout << "---|";
    }
    std::cout << '\n';
    const std::pair<const char*, double Run::*> measures[] = {
        {"exec → picture written, exited (ms)", &Run::ms},
        {"peak resident memory (MB)", &Run::resident_mb}};
    for (const auto& [name, member] : measures) {
        std::vector<std::vector<double>> values(programs.size());
        for (std::size_t p = 0; p < programs.size(); ++p) {
            for (const Run& run : runs[p]) {
                values[p].push_back(run.*member);
            }
        }
        std::cout << "| " << name << " |";
        for (const auto& v : values) {
            std::cout << ' ' << cell(v, member == &Run::ms ? "%.1f" : "%.2f") << " |";
        }
        for (std::size_t p = 1; p < programs.size(); ++p) {
            std::cout << ' ' << ratio_cell(values[0], values[p]) << " |";
        }
        std::cout << '\n';
    }
    std::cout << '\n';
}

int whole_number(const std::string& option, const char* value)
{
    std::size_t used = 0;
    int number = -1;
    // A failed conversion leaves -1 in place, so text, overflow and a missing value all end in the
    // one message below.
    try {
        number = value ? std::stoi(value, &used) : -1;
    } catch (const std::exception&) {
    }
    // `used` is where stoi stopped; comparing it with the length rejects trailing characters, as
    // in "12x".
    if (!value || used != std::strlen(value) || number < 0 || number > 100000) {
        throw std::invalid_argument(option + " takes a whole number from 0 to 100,000");
    }
    return number;
}

}  // namespace

int main(int argc, char** argv)
{
    try {
        int rounds = 31, warmup = 1;
        std::vector<int> counts;
        std::string work;
        std::vector<Program> programs;
        for (int i = 1; i < argc; ++i) {
            const std::string argument = argv[i];
            const char* value = i + 1 < argc ? argv[i + 1] : nullptr;
            if (argument == "--rounds") {
                // At least one round is kept, since the quantiles need a value.
                rounds = std::max(1, whole_number(argument, value));
                ++i;
            } else if (argument == "--warmup") {
                warmup = whole_number(argument, value);
                ++i;
            } else if (argument == "--counts" && value) {
                std::stringstream list(value);
                for (std::string item; std::getline(list, item, ',');) {
                    counts.push_back(whole_number(argument, item.c_str()));
                }
                ++i;
            } else if (argument == "--work" && value) {
                work = value;
                // Steps over the option's value, so that it is not parsed as an argument itself.
                ++i;
            } else if (const auto equals = argument.find('=');
                       equals != std::string::npos && equals > 0) {
                // Only the first '=' splits, so the command may contain others.
                Program program{argument.substr(0, equals), {}};
                std::stringstream words(argument.substr(equals + 1));
                for (std::string word; words >> word;) {
                    program.command.push_back(word);
                }
                programs.push_back(std::move(program));
            } else {
                throw std::invalid_argument("unexpected argument '" + argument + "'");
            }
        }
        if (counts.empty() || work.empty() || programs.size() < 2) {
            throw std::invalid_argument("give --counts, --work and at least two programs");
        }
        for (const int count : counts) {
            const std::string n = std::to_string(count);
            // The temporary stream closes at the end of the statement, so the file is complete
            // before a program opens it.
            std::ofstream(work + "/growth_" + n + ".form") << growth::description_text(count);
            std::ofstream(work + "/growth_" + n + ".ui") << growth::designer_text(count);
            std::vector<std::vector<Run>> runs(programs.size());
            for (int round = 0; round < warmup + rounds; ++round) {
                for (std::size_t k = 0; k < programs.size(); ++k) {
                    // With three programs, round 0 runs 0, 1, 2 and round 1 runs 1, 2, 0. Results
                    // are filed under p, not under the position k.
                    const std::size_t p = (k + static_cast<std::size_t>(round)) % programs.size();
                    const Run run = run_once(programs[p], count, work);
                    // Warm-up rounds run in full and must succeed, but their figures are dropped.
                    if (round >= warmup) {
                        runs[p].push_back(run);
                    }
                }
            }
            print_table(count, programs, runs);
        }
        return 0;
    } catch (const std::exception& error) {
        std::cerr << "growth_stopwatch: " << error.what() << '\n';
        return 1;
    }
}
