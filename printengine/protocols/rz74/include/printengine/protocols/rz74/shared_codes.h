// The requests every printer on the RZ74 family's frames knows, under the
// same code numbers: the RZ74 models and the RZ53RSE V2 number their own
// requests only from 36 on. Each model's Code enumeration starts with this
// list, so that the two printers' Code types stay apart (a request of one
// model cannot be sent to the other) while the shared numbers are written
// once.
#pragma once

// Each reply is the request's number plus one.
#define RZ_SHARED_REQUEST_CODES                                                                                        \
    INS = 0, IDS = 2, INE = 4, ADS = 6, FES = 8, PRS = 11, DTI = 13, PSP = 15, STS = 18, GMS = 20, BZS = 22, LES = 24, \
    CDS = 26, LRS = 28, MIS = 30, MTS = 32, MES = 34
