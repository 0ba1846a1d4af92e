/*
 * Tests the formula file format. WriteFormulaFile turns a FormulaSet into CR-separated lines. The
 * lines are a version header, the eight slider values, the four formulas, the text fields and
 * eight numbered slider names, with a blank line after each formula, text and name.
 * ReadFormulaFile accepts CR, LF or CRLF endings. It joins the lines of a formula and clamps
 * slider values. It returns false on a bad header or value, keeping whatever it set before
 * stopping.
 */
#include "formula_file.h"

#include <gtest/gtest.h>

namespace {

// The slider values are 0, 30, …, 210, so each one is distinct and a value that lands in the wrong
// place shows up. formula[3] is left unset.
FormulaSet Sample()
{
    FormulaSet s;
    s.formula[0] = "r*ctl(0)/255";
    s.formula[1] = "src(x+1,y,1)";
    s.formula[2] = "b";
    s.text[TEXT_CATEGORY] = "Tests";
    s.text[TEXT_TITLE] = "Darker";
    s.sliderName[2] = "Amount";
    for (int k = 0; k < 8; ++k)
        s.ctl[k] = 30 * k;
    return s;
}

void ExpectSame(const FormulaSet& a, const FormulaSet& b)
{
    for (int k = 0; k < 4; ++k) {
        EXPECT_EQ(a.formula[k], b.formula[k]);
        EXPECT_EQ(a.text[k], b.text[k]);
    }
    for (int k = 0; k < 8; ++k) {
        EXPECT_EQ(a.sliderName[k], b.sliderName[k]);
        EXPECT_EQ(a.ctl[k], b.ctl[k]);
    }
}

// The search resumes after the inserted text, so replacing "\r" with "\r\n" does not find its own
// output again.
std::string Replace(std::string s, const std::string& from, const std::string& to)
{
    for (size_t at = 0; (at = s.find(from, at)) != std::string::npos; at += to.size())
        s.replace(at, from.size(), to);
    return s;
}

}  // namespace

TEST(FormulaFile, WritesTheLayoutAndReadsItBackInEveryLineEnding)
{
    std::string bytes = WriteFormulaFile(Sample());
    // The unset fourth formula is written as "a", and the two empty text fields are written as
    // "-". Each slider name line is "n: " followed by the name.
    EXPECT_EQ("%RGB-1.0\r0\r30\r60\r90\r120\r150\r180\r210\r"
              "r*ctl(0)/255\r\rsrc(x+1,y,1)\r\rb\r\ra\r\r"
              "Tests\r\rDarker\r\r-\r\r-\r\r"
              "1: \r\r2: \r\r3: Amount\r\r4: \r\r5: \r\r6: \r\r7: \r\r8: \r\r",
              bytes);
    // Every line ending must read back the same set and write out the original bytes again.
    for (const std::string& end : {std::string("\r"), std::string("\n"), std::string("\r\n")}) {
        FormulaSet read;
        ASSERT_TRUE(ReadFormulaFile(Replace(bytes, "\r", end), read));
        ExpectSame(Sample(), read);
        EXPECT_EQ(bytes, WriteFormulaFile(read));
    }
}

TEST(FormulaFile, JoinsLinesAndKeepsFormulasInPlace)
{
    FormulaSet s = Sample();
    // The lines of a formula are joined and blank lines are dropped, so this reads back as "r +
    // g". An empty formula reads back as "0".
    s.formula[0] = "r +\r\n\r\n g";  // a blank line inside a formula
    s.formula[1] = "";                // an empty formula
    s.formula[2] = std::string(1500, '1');
    s.formula[3] = std::string(1023, '2') + "\r\n+3";  // a line exactly at the limit
    FormulaSet read;
    ASSERT_TRUE(ReadFormulaFile(WriteFormulaFile(s), read));
    EXPECT_EQ("r + g", read.formula[0]);
    EXPECT_EQ("0", read.formula[1]);
    EXPECT_EQ(s.formula[2], read.formula[2]);
    EXPECT_EQ(std::string(1023, '2') + "+3", read.formula[3]);
    EXPECT_EQ("Tests", read.text[TEXT_CATEGORY]);

    // A name line without a colon names nothing; the lines after it keep their places.
    s.sliderName[3] = "Next";
    FormulaSet noColon;
    // Removing "3: " leaves a line that names nothing. Slider 3 stays empty and the name "Next"
    // still reaches slider 4.
    ASSERT_TRUE(ReadFormulaFile(Replace(WriteFormulaFile(s), "3: Amount", "Amount"), noColon));
    EXPECT_EQ("", noColon.sliderName[2]);
    EXPECT_EQ("Next", noColon.sliderName[3]);
}

TEST(FormulaFile, RefusesABadHeaderOrValueKeepingWhatWasRead)
{
    FormulaSet set;
    // A wrong version fails before any value is set. A line like "12abc" sets its leading 12 and
    // then fails, leaving later sliders at 0 and the first formula at its default "r".
    EXPECT_FALSE(ReadFormulaFile("%RGB-1.1\r1\r", set));
    EXPECT_EQ(0, set.ctl[0]);
    EXPECT_FALSE(ReadFormulaFile("%RGB-1.0\n7\n12abc\n5\n", set));
    EXPECT_EQ(7, set.ctl[0]);
    EXPECT_EQ(12, set.ctl[1]);
    EXPECT_EQ(0, set.ctl[2]);
    EXPECT_EQ("r", set.formula[0]);
    EXPECT_FALSE(ReadFormulaFile("", set));
}

TEST(FormulaFile, SliderValuesOutsideTheSlidersRangeAreBroughtIntoIt)
{
    // Values are clamped to 0..255, even values too big for 64 bits. A leading "+" or space is
    // accepted. Trailing characters return false but keep the leading digits. A line with no
    // digits leaves the old 77.
    const struct {
        const char* line;
        bool ok;
        int value;  // ctl[0] afterwards, from 77
    } cases[] = {
        {"300", true, 255},
        {"-5", true, 0},
        {"99999999999999999999", true, 255},
        {"-99999999999999999999", true, 0},
        {"+7", true, 7},
        {" 8", true, 8},
        {"12abc", false, 12},
        {"1e3", false, 1},
        {"abc", false, 77},
        {"", false, 77},
    };
    for (const auto& c : cases) {
        FormulaSet set;
        set.ctl[0] = 77;
        std::string bytes = WriteFormulaFile(set);
        // The value line of ctl[0] is the only "\r77\r" in the file, and the case's text replaces
        // it.
        bytes.replace(bytes.find("\r77\r"), 4, std::string("\r") + c.line + "\r");
        EXPECT_EQ(c.ok, ReadFormulaFile(bytes, set)) << c.line;
        EXPECT_EQ(c.value, set.ctl[0]) << c.line;
    }
}

TEST(FormulaFile, AFormulaKeepsFourTimesTheCharactersThatCount)
{
    FormulaSet s = Sample();
    // A formula is kept only up to 4096 characters. One of exactly 4096 survives whole, and the
    // next formula still reads as "b".
    s.formula[0] = std::string(100000, '(');
    s.formula[1] = std::string(4096, '1');
    FormulaSet read;
    ASSERT_TRUE(ReadFormulaFile(WriteFormulaFile(s), read));
    EXPECT_EQ(std::string(4096, '('), read.formula[0]);
    EXPECT_EQ(s.formula[1], read.formula[1]);
    EXPECT_EQ("b", read.formula[2]);
}
