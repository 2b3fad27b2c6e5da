// The picture as it is.
precision mediump float;

varying vec4 v_color;
varying vec2 v_texCoord;
uniform sampler2D u_texture0;

void main() {
    gl_FragColor = v_color * texture2D(u_texture0, v_texCoord);
}
