#pragma once

namespace frameworktest {

// public.lote (codigo, nome) emptied and given the three lots the grid tests
// count on, in order of codigo: Nelore, Angus, Gir.
inline constexpr const char *ThreeLots =
    "DELETE FROM public.lote;"
    "INSERT INTO public.lote VALUES (1, 'Nelore'), (2, 'Angus'), (3, 'Gir')";

} // namespace frameworktest
