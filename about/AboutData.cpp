/*
 * Holds the constant rows the about texts are chosen from: the maker's contact, logo word and
 * rights line, the edition rows matched by a word in the program file name, the distributor rows
 * keyed by language, and the projects that carry a window-bar logo.
 */
#include "AboutData.h"

namespace about::data {

// Placeholder addresses of the reserved .example domain until a delivery sets its own.
const ContactRow kMaker{u"info@linden.example", u"+31 (0)20 000 00 00", u"www.linden.example"};
const char16_t *const kMakerLogo = u"Stampwise";
const char16_t *const kMakerRights = u"\u00A9 2012-2026 Linden. All rights reserved.";

// Order matters: editionOf returns the first row whose word the file name contains, and a null
// rights entry falls back to kMakerRights.
const EditionRow kEditions[2] = {
    {Edition::Harbourline, u"harbourline",
     {u"support@harbourline.example", u"+31 (0)10 000 00 00", u"www.harbourline.example"}, u"Harbourline", nullptr},
    {Edition::Dealtree, u"dealtree", {u"service@dealtree.example", u"+49 (0)30 000 00 00", u"www.dealtree.example"},
     u"Dealtree", u"\u00A9 Dealtree. All rights reserved."},
};

const DistributorRow kDistributors[5] = {
    {0, false, {u"info@linden.example", u"+31 (0)20 000 00 00", u"www.linden.example"}},
    {2, false, {u"info@distributor-hr.example", u"+385 (0)1 000 0000", u"www.distributor-hr.example"}},
    {2, true, {u"info@distributor-ba.example", u"+387 (0)33 000 000", u"www.distributor-ba.example"}},
    {3, false, {u"info@distributor-si.example", u"+386 (0)1 000 00 00", u"www.distributor-si.example"}},
    {6, false, {u"info@distributor-it.example", u"+39 02 0000 0000", u"www.distributor-it.example"}},
};

const ProjectLogoRow kProjectLogos[1] = {{"130327", u"Mistral"}};

} // namespace about::data
