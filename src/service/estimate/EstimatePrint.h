#pragma once

#include <QString>

#include <memory>

namespace platform {
class Dataset;
}

namespace service {

// The data connections of the estimate's report project and the run of one of its reports:
// RvDSCList_Devauto, RvDSCMat and RvDSCManop over the estimate's lines, RvDSCTva_Deviz (value and
// VAT per VAT rate), RvDSCEu_Deviz (the company) and RvDSCEmitent_deviz (the issuer).
class EstimatePrint {
public:
    EstimatePrint();
    ~EstimatePrint();

    // Closes the three line datasets and the VAT per rate, gives them the header's triple and
    // opens them.
    bool open(const platform::Dataset& header);
    // Runs the project's default report, or with `chooseTemplate` the report of the estimate's
    // print template ("Report1" without any); a cancelled template choice prints nothing.
    void run(bool chooseTemplate);

    platform::Dataset* allLines() const;
    platform::Dataset* materials() const;
    platform::Dataset* labour() const;

private:
    struct Data;
    std::unique_ptr<Data> d;
};

} // namespace service
