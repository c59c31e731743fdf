// soapgen: reads the service descriptions and writes the C++ clients and the
// XSD/WSDL files of the services (see ../FORMAT.md).
//
//   soapgen --out <dir> [--expect-namespaces a,b,c] [--expect-units u,v] <files...>

#include "checker.h"
#include "cppwriter.h"
#include "output.h"
#include "parser.h"
#include "schemawriter.h"

#include <algorithm>
#include <iostream>
#include <set>
#include <sstream>

namespace {

std::set<std::string> splitList(const std::string &s)
{
    std::set<std::string> out;
    std::stringstream in(s);
    std::string item;
    while (std::getline(in, item, ','))
        if (!item.empty())
            out.insert(item);
    return out;
}

} // namespace

int main(int argc, char **argv)
{
    using namespace soapgen;
    std::string outDir;
    std::vector<std::string> files;
    std::set<std::string> expectNs, expectUnits;
    bool checkNs = false, checkUnits = false;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--out" && i + 1 < argc) {
            outDir = argv[++i];
        } else if (a == "--expect-namespaces" && i + 1 < argc) {
            expectNs = splitList(argv[++i]);
            checkNs = true;
        } else if (a == "--expect-units" && i + 1 < argc) {
            expectUnits = splitList(argv[++i]);
            checkUnits = true;
        } else {
            files.push_back(a);
        }
    }
    if (outDir.empty() || files.empty()) {
        std::cerr << "usage: soapgen --out <dir> [--expect-namespaces a,b] [--expect-units u,v] <description files>\n";
        return 2;
    }
    // Reading order decides declaration order within a namespace spread over
    // several files; sorting makes the output independent of the command line.
    std::sort(files.begin(), files.end());
    Model model;
    try {
        for (const auto &f : files)
            parseFile(f, model);
        check(model);
        // The build names the outputs before the generator runs; they must agree.
        if (checkNs) {
            std::set<std::string> have;
            for (const auto &ns : model.namespaces)
                have.insert(ns->cpp);
            if (have != expectNs)
                throw Error{Loc{"CMakeLists.txt", 0}, "the namespaces listed for the build differ from the aliases of the .types files"};
        }
        if (checkUnits) {
            std::set<std::string> have;
            for (const auto &u : model.units)
                have.insert(cppIdentifier(u->name));
            if (have != expectUnits)
                throw Error{Loc{"CMakeLists.txt", 0}, "the units listed for the build differ from the .unit files"};
        }
        Output out(outDir);
        writeCpp(model, out);
        writeSchemas(model, out);
        if (!out.flush())
            return 1;
    } catch (const Error &e) {
        std::cerr << e.loc.str() << ": error: " << e.message << "\n";
        return 1;
    }
    return 0;
}
