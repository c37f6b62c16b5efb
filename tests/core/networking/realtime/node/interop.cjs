'use strict';
// Talks to the development back-end with the published Pusher SDKs: a
// pusher-js client joins a private channel through the tenant's real
// authorisation route, the server SDK triggers an event on it through the
// HTTP trigger API, and a trigger signed with a wrong secret must be refused.
// Prints one line per step; exits non-zero on the first failure.

const https = require('https');
const Pusher = require('pusher');
const PusherClient = require('pusher-js');

const env = process.env;
const port = Number(env.ZARVO_RT_PORT);
const tenantHost = env.ZARVO_RT_TENANT_HOST;
const channelName = env.ZARVO_RT_CHANNEL;
const eventName = 'Illuminate\\Notifications\\Events\\BroadcastNotificationCreated';

function fail(why) {
  console.log('FAIL ' + why);
  process.exit(1);
}
// A guard against hangs; the test that runs this has its own.
setTimeout(() => fail('no result within 40 s'), 40000).unref();

// The channel authorisation, as a browser client of the tenant would ask for
// it: the tenant host by name (TLS checked against it), the bearer token.
function authorise(socketId, channel) {
  const body = new URLSearchParams({ socket_id: socketId, channel_name: channel }).toString();
  return new Promise((resolve, reject) => {
    const request = https.request(
      {
        host: '127.0.0.1',
        port,
        servername: tenantHost,
        path: '/api/broadcasting/auth',
        method: 'POST',
        headers: {
          Host: tenantHost,
          Accept: 'application/json',
          'X-Requested-With': 'XMLHttpRequest',
          Authorization: 'Bearer ' + env.ZARVO_RT_TOKEN,
          'Content-Type': 'application/x-www-form-urlencoded',
          'Content-Length': Buffer.byteLength(body),
        },
      },
      (response) => {
        let text = '';
        response.on('data', (chunk) => (text += chunk));
        response.on('end', () => {
          if (response.statusCode !== 200) {
            reject(new Error('authorisation answered ' + response.statusCode));
            return;
          }
          resolve(JSON.parse(text));
        });
      },
    );
    request.on('error', reject);
    request.end(body);
  });
}

function server(secret) {
  return new Pusher({
    appId: env.ZARVO_RT_APP_ID,
    key: env.ZARVO_RT_KEY,
    secret,
    host: '127.0.0.1',
    port: String(port),
    useTLS: true,
  });
}

const client = new PusherClient(env.ZARVO_RT_KEY, {
  cluster: 'local',
  wsHost: '127.0.0.1',
  wssPort: port,
  forceTLS: true,
  enabledTransports: ['ws'],
  disableStats: true,
  channelAuthorization: {
    customHandler: ({ socketId, channelName: channel }, callback) => {
      authorise(socketId, channel).then(
        (answer) => callback(null, answer),
        (error) => callback(error, null),
      );
    },
  },
});

let received = false;
let refused = false;
function finishWhenDone() {
  if (received && refused) {
    client.disconnect();
    process.exit(0);
  }
}

const channel = client.subscribe(channelName);
channel.bind('pusher:subscription_error', (error) => fail('subscription error ' + JSON.stringify(error)));
channel.bind(eventName, (data) => {
  if (!data || data.feature_type !== 'order-management') {
    fail('unexpected event data ' + JSON.stringify(data));
  }
  console.log('RECEIVED ' + data.type);
  received = true;
  finishWhenDone();
});
channel.bind('pusher:subscription_succeeded', async () => {
  console.log('JOINED ' + channelName);
  try {
    await server(env.ZARVO_RT_SECRET).trigger(channelName, eventName, {
      feature_type: 'order-management',
      type: 'flutter-order-created',
      order: { id: 41 },
    });
    console.log('TRIGGERED');
  } catch (error) {
    fail('trigger failed: ' + (error.status || '') + ' ' + error.message);
  }
  try {
    await server('not-the-secret').trigger(channelName, eventName, { feature_type: 'notifications' });
    fail('a trigger signed with a wrong secret was accepted');
  } catch (error) {
    if (error.status !== 401) {
      fail('a wrongly signed trigger got ' + error.status + ' ' + error.message);
    }
    console.log('REFUSED ' + error.status);
    refused = true;
    finishWhenDone();
  }
});
