// Deeply nested formulas, compiled on a stack no larger than the program's
// main thread's: each is refused where the nesting passes the limit, or
// compiles and agrees with the interpreter.
#include "../formula_generator.h"
#include "formula_harness.h"
#include "winapi.h"

#include <gtest/gtest.h>

#include <functional>
#include <random>

namespace {

// kestrel.exe's stack reserve (the linker's default): the dialog compiles
// on the main thread.
const DWORD kProgramStack = 2 << 20;
// What the deepest formulas must leave to spare of it.
const int kStackLeft = 256 << 10;

struct StackWork {
    std::function<void()> work;
    bool ballast;
    bool finished;
};

// The ballast takes all but kStackLeft of the stack while the work runs.
__attribute__((noinline)) void RunAfterBallast(StackWork* w)
{
    volatile char ballast[kProgramStack - kStackLeft];
    ballast[0] = 0;
    w->work();
    ballast[sizeof ballast - 1] = 0;
}

DWORD WINAPI RunStackWork(void* data)
{
    StackWork* w = static_cast<StackWork*>(data);
    if (w->ballast)
        RunAfterBallast(w);
    else
        w->work();
    w->finished = true;
    return 0;
}

// Runs work on a thread with the program's stack reserve. A stack
// overflow ends that thread without a word, so the work must be seen to
// finish.
void OnProgramStack(std::function<void()> work, bool ballast = false)
{
    StackWork w{std::move(work), ballast, false};
    HANDLE thread = CreateThread(nullptr, kProgramStack, RunStackWork, &w, STACK_SIZE_PARAM_IS_A_RESERVATION, nullptr);
    ASSERT_NE(nullptr, thread);
    WaitForSingleObject(thread, INFINITE);
    CloseHandle(thread);
    EXPECT_TRUE(w.finished) << "the work's thread ended early";
}

std::string Repeat(const std::string& s, int n)
{
    std::string out;
    for (int k = 0; k < n; ++k)
        out += s;
    return out;
}

const int kNoControls[8] = {0, 0, 0, 0, 0, 0, 0, 0};

struct Verdict {
    FormulaChannelResult red;
    bool oracleOk;
    bool samePixels;
};

// The formula in every channel, compiled and run, and read by the interpreter.
Verdict Judge(FormulaCode& code, const std::string& formula)
{
    FormulaTriple t{{formula, formula, formula}};
    oracle::Picture pic = FlatPicture(3, 2, 0x00336699);
    pic.pixels[4] = 0x00FF0102;
    oracle::Tree trees[3];
    std::vector<uint32_t> expected = RunOracle(t, pic, false, kNoControls, trees);
    FormulaRunResult out = RunCompiled(code, t, pic, false, kNoControls);
    return {out.compilation.channel[0], trees[0].root >= 0, expected == out.pixels};
}

}  // namespace

TEST(FormulaNesting, DeepFormulasAreRefusedWhereTheLimitIsPassedOrCompile)
{
    const int kMany = 100000;  // only the first 1,024 characters count
    const struct {
        std::string formula;
        bool ok;
        int offset, length;
    } cases[] = {
        {Repeat("(", kMany) + "1" + Repeat(")", kMany), false, 258, 1},
        {Repeat("(", 256) + "r*2 + g" + Repeat(")", 256), true, 0, 0},
        {Repeat("(", 257) + "r" + Repeat(")", 257), false, 258, 1},
        {Repeat("-(", kMany) + "1", false, 257, 1},  // the operator stack fills first
        {Repeat("-(", 128) + "r" + Repeat(")", 128), true, 0, 0},
        {Repeat("abs(", kMany), false, 1024, 1},
        {Repeat("abs(", 200) + "r - 99" + Repeat(")", 200), true, 0, 0},
        {Repeat("abs(", 128) + Repeat("(", kMany), false, 642, 1},
        {Repeat("min(r,", 140) + "g" + Repeat(")", 140), true, 0, 0},
        {Repeat("max(1,", kMany), false, 1024, 1},
        {Repeat("(1?", 128) + "b" + Repeat(":0)", 128), true, 0, 0},
        {Repeat("(1?", kMany), false, 386, 1},
        {Repeat("(z?", 85) + "9, g" + Repeat(":(1, r))", 85), true, 0, 0},
        {Repeat("1?0:", kMany), false, 514, 1},  // 128 open conditionals
    };
    OnProgramStack([&] {
        FormulaCode code;
        for (const auto& c : cases) {
            Verdict v = Judge(code, c.formula);
            std::string shown = c.formula.substr(0, 12) + "... (" + std::to_string(c.formula.size()) + ")";
            EXPECT_EQ(c.ok, v.red.ok) << shown;
            EXPECT_EQ(c.ok, v.oracleOk) << shown;
            EXPECT_TRUE(v.samePixels) << shown;
            if (!c.ok) {
                EXPECT_EQ(c.offset, v.red.errorOffset) << shown;
                EXPECT_EQ(c.length, v.red.errorLength) << shown;
            }
        }
    });
}

// The deepest formulas leave most of the stack unused.
TEST(FormulaNesting, TheDeepestFormulasCompileOnAnEighthOfTheStack)
{
    const std::string formulas[] = {
        Repeat("(", 256) + "1" + Repeat(")", 256),
        Repeat("abs(", 150) + Repeat("(", 105) + "src(x, y, 0)" + Repeat(")", 255),
        Repeat("(1?", 127) + "cnv(1,2,3,4,5,6,7,8,9,1)" + Repeat(":0)", 127),
    };
    OnProgramStack(
        [&] {
            for (const std::string& f : formulas) {
                unsigned char buffer[kFormulaCodeSize];
                unsigned usage = 0;
                int size = 0;
                EXPECT_TRUE(CompileFormula(f.c_str(), 0, buffer, kFormulaCodeSize, usage, size).ok) << f.size();
            }
        },
        true);
}

// Random formulas inside random nests around the limit: the interpreter
// gives the same verdict and, for those that compile, the same pixels.
TEST(FormulaNesting, RandomDeepNestsMatchTheInterpreter)
{
    const struct {
        const char* open;
        const char* close;
    } kNests[] = {{"(", ")"}, {"(", ")"}, {"(", ")"}, {"-(", ")"}, {"abs(", ")"},
                  {"(z?", ":1)"}, {"min(r,", ")"}, {"(1,", ")"}, {"(a?9:", ")"}};
    FormulaGenerator generator(20261213);
    std::mt19937 rng(5);
    int compiled = 0, refused = 0;
    OnProgramStack([&] {
        FormulaCode code;
        for (int n = 0; n < 250; ++n) {
            std::string formula = generator.Formula(), before, after;
            for (int depth = 120 + static_cast<int>(rng() % 160); depth > 0; --depth) {
                const auto& nest = kNests[rng() % (sizeof kNests / sizeof *kNests)];
                before += nest.open;
                after = nest.close + after;
            }
            Verdict v = Judge(code, before + formula + after);
            ASSERT_EQ(v.oracleOk, v.red.ok) << before + formula + after;
            ASSERT_TRUE(v.samePixels) << before + formula + after;
            ++(v.red.ok ? compiled : refused);
        }
    });
    EXPECT_GT(compiled, 20);
    EXPECT_GT(refused, 20);
}
