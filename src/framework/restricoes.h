#pragma once

namespace framework {

// The session user's restrictions on the current form's table. The forms
// that obey them hold them by inheriting this.
struct Restricoes {
    bool NO_Insert = false;
    bool NO_Update = false;
    bool NO_Delete = false;

protected:
    // Sets the three from the database now (LeRestricoes).
    void readRestrictions();
};

// Reads the restrictions from the database (each is set when its value is
// 1). Database errors reach the caller.
Restricoes LeRestricoes();

} // namespace framework
