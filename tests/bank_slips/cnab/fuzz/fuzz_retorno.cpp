// libFuzzer target: any bytes as a return file, through the driver and
// straight into each bank's reader. A refusal is a BankSlipError; anything
// else (a crash, a hang, a sanitizer report, another exception) is a fault.

#include "bankslipserror.h"
#include "bsCobranca.h"
#include "cnabbankrules.h"
#include "cnabdriver.h"
#include "relatoriocobranca.h"

#include <QString>
#include <QStringList>

#include <algorithm>
#include <cstddef>
#include <cstdint>

using namespace bank_slips;
using namespace bank_slips::cnab;

namespace {

// The lines of the bytes without their line ends, as views of a copy.
FileLines linesOf(const uint8_t *data, size_t size)
{
    FileLines lines;
    char *bytes = lines.addBuffer(qsizetype(size) + 1);
    std::copy(data, data + size, bytes);
    qsizetype from = 0;
    const qsizetype end = qsizetype(size);
    while (from <= end) {
        qsizetype feed = from;
        while (feed < end && bytes[feed] != '\n')
            ++feed;
        qsizetype length = feed - from;
        if (length > 0 && bytes[from + length - 1] == '\r')
            --length;
        // The text after the last line feed is a line unless it is empty.
        if (feed < end || length > 0)
            lines.append(QLatin1StringView(bytes + from, length));
        from = feed + 1;
    }
    return lines;
}

void tryRead(const BankRule *rule, const FileLines &lines)
{
    TbsCobranca batch;
    batch.NomeArquivo = QStringLiteral("fuzz.ret");
    try {
        const bool read = rule ? rule->LerRetorno(batch, lines) : CnabDriver::lerRetorno(batch, lines);
        if (read)
            RelatorioCobranca::gerar(batch);
    } catch (const BankSlipError &) {
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static const CnabBanco104 b104;
    static const CnabBanco341 b341;
    static const CnabBanco653 b653;
    const FileLines lines = linesOf(data, size);
    tryRead(nullptr, lines);
    tryRead(&b104, lines);
    tryRead(&b341, lines);
    tryRead(&b653, lines);
    return 0;
}
