#pragma once

// The kind of a property-grid row: which editor the grid makes for it and which value it
// keeps. The numbers live only in memory; 4 and 6 are free (such a row gets no editor).
enum CPWItemKind {
    KindText = 0,
    KindColor = 1,
    KindFont = 2,
    KindAlignment = 3,
    KindChoice = 5,
    KindMonth = 7,
    KindDate = 8,
    KindDateTime = 9,
    KindReportDateTime = 10,
    KindEditableChoice = 11,
    KindChartSettings = 12,
    KindPersonal = 13,
    KindPartner = 14,
    KindCustomFlag = 15,
    KindReturns = 16,
    KindSpin = 17,
    KindUtc = 18
};
