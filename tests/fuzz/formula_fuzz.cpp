// Fuzzes the formula compiler: any text, up to three formulas split at NUL
// bytes, compiled into plain buffers and never run. Every routine must stay
// inside its buffer (exact-size heap blocks, so AddressSanitizer sees the
// first byte beyond), and a refused channel must point inside its text.
#include <stdint.h>
#include <stdlib.h>

#include <string>
#include <vector>

#include "../../kestrel/filters/formula_compiler.h"

namespace {

void Check(bool ok)
{
    if (!ok) abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::string texts[3] = {"r", "g", "b"};
    std::string input(reinterpret_cast<const char*>(data), size);
    size_t at = 0;
    for (int c = 0; c < 3 && at <= input.size(); ++c) {
        size_t end = input.find('\0', at);
        if (end == std::string::npos) end = input.size();
        texts[c] = input.substr(at, end - at);
        at = end + 1;
    }
    std::vector<unsigned char> code[4];
    unsigned char* buffers[4];
    for (int k = 0; k < 4; ++k) {
        code[k].resize(kFormulaCodeSize);
        buffers[k] = code[k].data();
    }
    const char* const p[3] = {texts[0].c_str(), texts[1].c_str(), texts[2].c_str()};
    FormulaCompilation out;
    CompileFormulas(p, buffers, out);
    for (int k = 0; k < 4; ++k) Check(out.size[k] > 0 && out.size[k] <= kFormulaCodeSize);
    for (int c = 0; c < 3; ++c) {
        const FormulaChannelResult& r = out.channel[c];
        int length = static_cast<int>(texts[c].size() < size_t(kFormulaTextLimit) ? texts[c].size() : kFormulaTextLimit);
        if (!r.ok) Check(r.errorOffset >= r.errorLength && r.errorLength >= 0 && r.errorOffset <= length);
        if (!out.loopBody.empty()) Check(out.loopBodySize[c] > 0 && out.loopBodySize[c] <= kFormulaCodeSize);
    }
    return 0;
}
