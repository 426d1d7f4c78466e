// The session and message calls of the game's network library: types, flags, result
// codes and the structures the calls exchange. The transport itself is DirectPlay
// (platform/netplay/DirectPlay.h); the datagrams it sends are in Datagram.h.
#pragma once
#include <cstdint>

#include "platform/sound/DSound.h"  // GUID
#include "platform/win/Win.h"

typedef DWORD DPID;

// Result codes. DP_OK is success; every other code is a failure.
#define DP_OK S_OK
#define DPERR_GENERIC E_FAIL
#define DPERR_ALREADYINITIALIZED ((HRESULT)0x88770005)
#define DPERR_BUFFERTOOSMALL ((HRESULT)0x8877001E)
#define DPERR_CANTCREATEPLAYER ((HRESULT)0x88770046)
#define DPERR_INVALIDFLAGS ((HRESULT)0x88770078)
#define DPERR_INVALIDPARAMS ((HRESULT)0x80070057)
#define DPERR_INVALIDPLAYER ((HRESULT)0x88770096)
#define DPERR_NOCONNECTION ((HRESULT)0x887700B4)
#define DPERR_NOMESSAGES ((HRESULT)0x887700BE)
#define DPERR_NOSESSIONS ((HRESULT)0x887700C8)
#define DPERR_UNAVAILABLE ((HRESULT)0x887700DC)
#define DPERR_UNINITIALIZED ((HRESULT)0x887700F0)
#define DPERR_ACCESSDENIED ((HRESULT)0x8877000A)
#define DPERR_PENDING ((HRESULT)0x80070007)
#define DPERR_CONNECTING ((HRESULT)0x887701F4)
#define DPERR_UNKNOWNMESSAGE ((HRESULT)0x8877041A)
#define DPERR_CANCELFAILED ((HRESULT)0x88770424)
#define DPERR_NOTLOBBIED ((HRESULT)0x8877042E)

#define DPID_SYSMSG 0u
#define DPID_ALLPLAYERS 0u

// Session flags.
#define DPSESSION_NEWPLAYERSDISABLED 0x00000001u
#define DPSESSION_MIGRATEHOST 0x00000004u
#define DPSESSION_JOINDISABLED 0x00000020u
#define DPSESSION_KEEPALIVE 0x00000040u
#define DPSESSION_PRIVATE 0x00000200u
#define DPSESSION_DIRECTPLAYPROTOCOL 0x00002000u
#define DPSESSION_NOPRESERVEORDER 0x00004000u
#define DPSESSION_OPTIMIZELATENCY 0x00008000u

#define DPOPEN_JOIN 0x00000001u
#define DPOPEN_CREATE 0x00000002u
#define DPOPEN_RETURNSTATUS 0x00000080u

#define DPENUMSESSIONS_AVAILABLE 0x00000001u
#define DPENUMSESSIONS_ALL 0x00000002u
#define DPENUMSESSIONS_ASYNC 0x00000010u
#define DPENUMSESSIONS_RETURNSTATUS 0x00000080u
// Given to the session callback once the sessions known have all been listed.
#define DPESC_TIMEDOUT 0x00000001u

#define DPPLAYER_SERVERPLAYER 0x00000100u
#define DPENUMPLAYERS_SERVERPLAYER 0x00000100u
#define DPPLAYERTYPE_PLAYER 0x00000001u

#define DPRECEIVE_ALL 0x00000001u
#define DPSEND_ASYNC 0x00000200u
#define DPSEND_NOSENDCOMPLETEMSG 0x00000400u
#define DPMESSAGEQUEUE_SEND 0x00000001u

// System messages (sender DPID_SYSMSG): a 4-byte type, then for the player messages
// the player's id.
#define DPSYS_CREATEPLAYERORGROUP 0x0003u
#define DPSYS_DESTROYPLAYERORGROUP 0x0005u
#define DPSYS_SESSIONLOST 0x0031u
#define DPSYS_HOST 0x0101u
#define DPSYS_SETSESSIONDESC 0x0107u

// A session: what a host publishes and a guest lists. The name is at most 63 bytes.
struct DPSESSIONDESC2 {
  DWORD dwSize = sizeof(DPSESSIONDESC2);
  DWORD dwFlags = 0;
  GUID guidInstance = {};
  GUID guidApplication = {};
  DWORD dwMaxPlayers = 0;
  DWORD dwCurrentPlayers = 0;
  char szSessionName[64] = {};
  DWORD dwUser1 = 0, dwUser2 = 0, dwUser3 = 0, dwUser4 = 0;
};

// Service providers and address element types.
inline constexpr GUID DPSPGUID_IPX = {0x685BC400, 0x9D2C, 0x11CF, {0xA9, 0xCD, 0x00, 0xAA, 0x00, 0x68, 0x86, 0xE3}};
inline constexpr GUID DPSPGUID_TCPIP = {0x36E95EE0, 0x8577, 0x11CF, {0x96, 0x0C, 0x00, 0x80, 0xC7, 0x53, 0x4E, 0x82}};
inline constexpr GUID DPSPGUID_SERIAL = {0x0F1D6860, 0x88D9, 0x11CF, {0x9C, 0x4E, 0x00, 0xA0, 0xC9, 0x05, 0x42, 0x5E}};
inline constexpr GUID DPSPGUID_MODEM = {0x44EAA760, 0xCB68, 0x11CF, {0x9C, 0x4E, 0x00, 0xA0, 0xC9, 0x05, 0x42, 0x5E}};
inline constexpr GUID DPAID_ServiceProvider = {
    0x07D916C0, 0xE0AF, 0x11CF, {0x9C, 0x4E, 0x00, 0xA0, 0xC9, 0x05, 0x42, 0x5E}};
inline constexpr GUID DPAID_INet = {0xC4A54DA0, 0xE0AF, 0x11CF, {0x9C, 0x4E, 0x00, 0xA0, 0xC9, 0x05, 0x42, 0x5E}};
inline constexpr GUID DPAID_Modem = {0xF6DCC200, 0xA2FE, 0x11D0, {0x9C, 0x4F, 0x00, 0xA0, 0xC9, 0x05, 0x42, 0x5E}};
inline constexpr GUID DPAID_Phone = {0x78EC89A0, 0xE0AF, 0x11CF, {0x9C, 0x4E, 0x00, 0xA0, 0xC9, 0x05, 0x42, 0x5E}};
inline constexpr GUID DPAID_ComPort = {0xF2F0CE00, 0xE0AF, 0x11CF, {0x9C, 0x4E, 0x00, 0xA0, 0xC9, 0x05, 0x42, 0x5E}};

// One element of a compound address: its type, and `dwDataSize` bytes at `lpData`.
struct DPCOMPOUNDADDRESSELEMENT {
  GUID guidDataType;
  DWORD dwDataSize;
  const void* lpData;
};

// The serial port address element.
struct DPCOMPORTADDRESS {
  DWORD dwComPort, dwBaudRate, dwStopBits, dwParity, dwFlowControl;
};
