// An independent SOAP stack on the loopback interface for the round-trip
// tests. It serves the WSDL files our generator wrote and answers from what it
// parsed, so both sides must agree on the wire.
//
//   node server.js <schema dir> [<TLS key file> <TLS certificate file>]
// prints "PORT <n>" (and "TLSPORT <n>" with a key and certificate) once
// listening on 127.0.0.1.
'use strict';
const fs = require('fs');
const http = require('http');
const https = require('https');
const path = require('path');
const soap = require('soap');

const schemaDir = process.argv[2];
const read = (unit, iface) => fs.readFileSync(path.join(schemaDir, unit, iface + '.wsdl'), 'utf8');
const action = (req) => String(req.headers.soapaction || '').replace(/^"|"$/g, '');
// rpc-encoded values arrive as { attributes: { xsi:type }, $value }
const val = (v) => (v && typeof v === 'object' && '$value' in v ? v.$value : v);
const list = (v) => (v === undefined || v === null ? [] : Array.isArray(v) ? v : [v]);

const services = [
  {
    path: '/freight', unit: 'WS_PamCard', iface: 'WSTransacional',
    ops: {
      execute(args, headers, req) {
        const pairs = list(args.arg0 && args.arg0.fields);
        const out = pairs.map((f) => ({ key: f.key, value: String(f.value).toUpperCase() }));
        out.push({ key: 'context', value: String(args.arg0.context) });
        out.push({ key: 'action', value: action(req) });
        return { return: { fields: out } };
      },
    },
  },
  {
    path: '/risk', unit: 'ApisulLog', iface: 'ISMP',
    ops: {
      InsereSMP(args, headers, req) {
        const smp = args.smp || {};
        const vehicles = list(smp.Veiculos && smp.Veiculos.VeiculoModeloIntegracao);
        const trackers = vehicles.reduce((n, v) => n + list(v.Rastreadores && v.Rastreadores.RastreadorModeloIntegracao).length, 0);
        return {
          InsereSMPResult: {
            MensagensErro: { RetornoMensagem: [{ Codigo: trackers, Mensagem: action(req) }] },
            TransacaoOk: true,
            NumeroSMP: Number(smp.AnoSMP) + Number(args.token),
          },
        };
      },
    },
  },
  {
    path: '/atm', unit: 'U_AverbacaoSeguroATM', iface: 'ATMWebSvrPortType',
    ops: {
      averbaNFe(args, headers, req) {
        return { return: [action(req), val(args.usuario), val(args.codatm), val(args.xmlNFe)].join('|') };
      },
    },
  },
];

function plain(req, res) {
  // plain HTTP answers for the transport tests
  if (req.url === '/fault') {
    res.writeHead(500, { 'Content-Type': 'text/xml; charset=utf-8' });
    res.end('<s:Envelope xmlns:s="http://schemas.xmlsoap.org/soap/envelope/"><s:Body><s:Fault>' +
            '<faultcode>s:Server</faultcode><faultstring>Serviço indisponível</faultstring></s:Fault></s:Body></s:Envelope>');
  } else if (req.url === '/missing') {
    res.writeHead(404, { 'Content-Type': 'text/plain' });
    res.end('not here');
  } else if (req.url === '/hang') {
    // never answers: the client's total time-out must end the call
  }
}

function serve(server) {
  for (const s of services) {
    const impl = {};
    for (const [name, fn] of Object.entries(s.ops))
      impl[name] = (args, callback, headers, req) => fn(args, headers, req);
    soap.listen(server, s.path, { [s.iface + 'Service']: { [s.iface + 'Port']: impl } }, read(s.unit, s.iface));
  }
  return new Promise((resolve) => server.listen(0, '127.0.0.1', () => resolve(server.address().port)));
}

(async () => {
  let lines = 'PORT ' + (await serve(http.createServer(plain))) + '\n';
  if (process.argv[4]) {
    const tls = { key: fs.readFileSync(process.argv[3]), cert: fs.readFileSync(process.argv[4]) };
    lines += 'TLSPORT ' + (await serve(https.createServer(tls, plain))) + '\n';
  }
  process.stdout.write(lines);
})();
