/*
 * TypyNet.h - network coordination of the controller: how it receives and sends
 * the coordination time base, exchanges data and sets its clock.
 *
 * A value is a set of flag bits:
 *   protocol  0x0001 earlier controller family, 0x0002 JSON protocol;
 *   network   0x0020 IPv4, 0x0040 IPv6;
 *   medium    0x0080 RS-485, 0x0100 rear RS-232, 0x0200 front RS-232,
 *             0x0400 USB 1, 0x0800 USB 2, 0x1000 Ethernet (0x2000 reserved),
 *             0x4000 24 V input.
 */
#ifndef VELMORA_TYPYNET_H
#define VELMORA_TYPYNET_H

#include "Typy.h"

/* Coordination in and out (koordynacja_we, koordynacja_wy) */
#define KO_NONE 0x0000UL
#define KO_SIMPLE_INPUT 0x4000UL   /* 24 V input */
#define KO_REALTIME_CLOCK 0x8000UL
#define KO_Q38_RAW_RS485 0x0081UL  /* earlier-family protocol, RS-485 */
#define KO_Q38_UDP_ETH 0x1021UL    /* earlier-family protocol, IPv4, Ethernet */
#define KO_VLM_UDP_ETH 0x1022UL    /* JSON protocol, IPv4, Ethernet */

/* Data exchange (wymiana_danych) */
#define WD_NONE 0x0000UL
#define WD_UDP_BCAST_ETH 0x1022UL  /* JSON protocol, IPv4, Ethernet */

/* Time source (zrodlo_czasu) */
#define TSRC_NONE 0x0UL
#define TSRC_MASTER 0x1UL
#define TSRC_CHUB 0x2UL
#define TSRC_NTP 0x4UL
#define TSRC_GPS 0x8UL

/* Link to the central server (monitoring) */
#define CHUB_ETHERNET 0x1020UL     /* IPv4, Ethernet */

typedef struct {
    ulong koordynacja_we;
    ulong koordynacja_wy;
    ulong wymiana_danych;
    ulong zrodlo_czasu;
    ulong monitoring;
} TPracaSieciowa;

#endif /* VELMORA_TYPYNET_H */
//END//
